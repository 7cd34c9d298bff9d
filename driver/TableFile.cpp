/*
 * Turns the bytes of a table file into entries, and turns one field back into a line of that file.
 * parseTableFile checks the encoding and skips blank lines and '#' lines. It requires the header
 * before any data line, then splits each data line into three numbers and a value. It stops at the
 * first bad line, giving that line's number and reason and no entries. tableFileLine writes the
 * same form back, quoting text values.
 */
#include "driver/TableFile.h"

#include <set>
#include <QStringList>

#include <tuple>

namespace kassio {
namespace {

// Accepts only a plain decimal of zero or more; toInt would take a sign, so "+5" and "-0" are
// refused here.
bool number(const QString &text, int &out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok && out >= 0 && !text.startsWith(u'+') && !text.startsWith(u'-');
}

// The value part: "text" with doubled quotes, or a bare word without quotes.
bool value(const QString &text, QString &out, bool &quoted, QString &why)
{
    if (!text.startsWith(u'"')) {
        if (text.contains(u'"')) {
            why = QStringLiteral("кавычка в значении без кавычек");
            return false;
        }
        out = text;
        quoted = false;
        return true;
    }
    out.clear();
    // Starts after the opening quote. A doubled quote adds one quote and skips its twin, so "a""b"
    // gives a"b, and the first single quote must be the last character.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] != u'"') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            out += u'"';
            ++i;
            continue;
        }
        if (i + 1 != text.size()) {
            why = QStringLiteral("текст после закрывающей кавычки");
            return false;
        }
        quoted = true;
        return true;
    }
    // Reached when the text ends inside the quotes, as with a lone opening quote.
    why = QStringLiteral("нет закрывающей кавычки");
    return false;
}

} // namespace

TableFile parseTableFile(const QByteArray &data)
{
    TableFile file;
    // Every failure empties the entries, so a caller gets all of them or none.
    const auto bad = [&file](int line, const QString &why) {
        file.entries.clear();
        file.badLine = line;
        file.why = why;
        return file;
    };
    QString text = QString::fromUtf8(data);
    // A round trip that changes the bytes means invalid UTF-8, which fromUtf8 would otherwise
    // replace without a word.
    if (text.toUtf8() != data)
        return bad(1, QStringLiteral("файл не в кодировке UTF-8"));
    // An editor may put a byte order mark in front.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    bool header = false;
    std::set<std::tuple<int, int, int>> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        QString line = lines[i];
        // Lines ending in CRLF parse the same as lines ending in LF.
        while (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (!header) {
            if (line != QLatin1String(TableFileHeader))
                return bad(lineNumber, QStringLiteral("нет строки \"%1\": это не файл таблиц").arg(QLatin1String(TableFileHeader)));
            header = true;
            continue;
        }
        const QStringList parts = line.split(u';');
        if (parts.size() < 4)
            return bad(lineNumber, QStringLiteral("нужно четыре части: таблица;ряд;поле;значение"));
        TableFileEntry e;
        e.line = lineNumber;
        if (!number(parts[0], e.table) || !number(parts[1], e.row) || !number(parts[2], e.field))
            return bad(lineNumber, QStringLiteral("номер таблицы, ряда или поля не число"));
        QString why;
        // Semicolons may sit inside a value, so everything after the third one is joined back:
        // 1;2;3;"a;b" gives a;b.
        if (!value(parts.mid(3).join(u';'), e.value, e.quoted, why))
            return bad(lineNumber, why);
        // One table, row and field may appear only once in a file.
        if (seen.count({e.table, e.row, e.field}))
            return bad(lineNumber, QStringLiteral("поле %1.%2.%3 уже было").arg(e.table).arg(e.row).arg(e.field));
        seen.insert({e.table, e.row, e.field});
        file.entries.push_back(std::move(e));
    }
    if (!header)
        return bad(1, QStringLiteral("пустой файл: это не файл таблиц"));
    return file;
}

QString tableFileLine(int table, int row, int field, const QString &value, bool text)
{
    // A text value has its quotes doubled inside outer quotes: He said "hi" becomes "He said
    // ""hi""".
    const QString shown = text ? u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"' : value;
    return QStringLiteral("%1;%2;%3;%4").arg(table).arg(row).arg(field).arg(shown);
}

} // namespace kassio
