// ExportTables, ImportTables and LoadFont: the component works with the
// file itself and talks to the register with its ordinary commands, so the
// register may sit behind any link; the file never travels.
#include "driver/Kassio.h"
#include "driver/LocalHandlers.h"
#include "driver/ResultCodes.h"
#include "driver/TableFile.h"

#include <QFile>
#include <QSaveFile>

#include <map>

namespace kassio {
namespace {

// The table address the caller set goes back when the transfer ends.
class SavedAddress
{
public:
    explicit SavedAddress(TKassio &d)
        : m_d(d)
        , m_table(d.TableNumber)
        , m_row(d.RowNumber)
        , m_field(d.FieldNumber)
    {
    }
    ~SavedAddress()
    {
        m_d.TableNumber = m_table;
        m_d.RowNumber = m_row;
        m_d.FieldNumber = m_field;
    }
    SavedAddress(const SavedAddress &) = delete;
    SavedAddress &operator=(const SavedAddress &) = delete;

private:
    TKassio &m_d;
    int m_table, m_row, m_field;
};

struct Field {
    QString name;
    bool text = false;
    int size = 0;
    qint64 min = 0, max = 0; // a field whose minimum comes as a negative number is signed

    bool isSigned() const { return min < 0; }
};

// The limits come as 32-bit numbers; a negative minimum marks a signed field.
void setLimits(Field &f, int min, int max)
{
    f.min = min < 0 ? min : static_cast<qint64>(static_cast<quint32>(min));
    f.max = min < 0 ? max : static_cast<qint64>(static_cast<quint32>(max));
}

QString numberText(int value, bool isSigned)
{
    return isSigned ? QString::number(value) : QString::number(static_cast<quint32>(value));
}

struct Table {
    int rows = 0;
    std::vector<Field> fields;
};

// The structure of a table as the register reports it; NoSuchTable past
// the last one.
int readStructure(TKassio &d, int number, Table &table)
{
    d.TableNumber = number;
    if (const int code = d.GetTableStruct())
        return code;
    table.rows = d.RowNumber;
    const int fields = d.FieldNumber;
    table.fields.clear();
    for (int f = 1; f <= fields; ++f) {
        d.TableNumber = number;
        d.FieldNumber = f;
        if (const int code = d.GetFieldStruct())
            return code;
        Field field{d.FieldName, d.FieldType, d.FieldSize};
        setLimits(field, d.MINValueOfField, d.MAXValueOfField);
        table.fields.push_back(field);
    }
    return rc::Ok;
}

// A field's value as the file writes it.
int readValue(TKassio &d, int table, int row, int field, const Field &f, QString &value)
{
    d.TableNumber = table;
    d.RowNumber = row;
    d.FieldNumber = field;
    if (const int code = d.ReadTable())
        return code;
    value = f.text ? d.ValueOfFieldString : numberText(d.ValueOfFieldInteger, f.isSigned());
    return rc::Ok;
}

int writeValue(TKassio &d, int table, int row, int field, const Field &f, const QString &value)
{
    d.TableNumber = table;
    d.RowNumber = row;
    d.FieldNumber = field;
    d.ValueOfFieldString = value;
    if (!f.text)
        d.ValueOfFieldInteger = static_cast<int>(value.toLongLong());
    return d.WriteTable();
}

int fileError(QString *description, const QString &detail)
{
    *description = QStringLiteral("%1: %2").arg(linkErrorDescription(rc::FileError), detail);
    return rc::FileError;
}

// A value of the file that the field cannot take, or an empty text.
QString misfit(const Field &f, const TableFileEntry &e)
{
    if (f.text) {
        if (e.value.size() > f.size)
            return QStringLiteral("текст длиннее поля (%1 символов)").arg(f.size);
        return {};
    }
    if (e.quoted)
        return QStringLiteral("поле \"%1\" числовое, а значение в кавычках").arg(f.name);
    bool ok = false;
    const qint64 v = e.value.toLongLong(&ok);
    if (!ok || e.value.startsWith(u'+'))
        return QStringLiteral("значение поля \"%1\" не число").arg(f.name);
    if (v < f.min || v > f.max)
        return QStringLiteral("значение %1 вне %2..%3").arg(v).arg(f.min).arg(f.max);
    return {};
}

} // namespace

int exportTables(TKassio &d, QString *description)
{
    SavedAddress saved(d);
    QStringList lines{QLatin1String(TableFileHeader)};
    for (int t = 1;; ++t) {
        Table table;
        const int code = readStructure(d, t, table);
        if (code == rc::NoSuchTable && t > 1)
            break;
        if (code) {
            *description = d.ResultCodeDescription;
            return code;
        }
        lines << QStringLiteral("# %1 %2").arg(t).arg(d.TableName);
        for (int r = 1; r <= table.rows; ++r)
            for (int f = 1; f <= static_cast<int>(table.fields.size()); ++f) {
                const Field &field = table.fields[static_cast<std::size_t>(f - 1)];
                QString value;
                if (const int rc = readValue(d, t, r, f, field, value)) {
                    *description = d.ResultCodeDescription;
                    return rc;
                }
                lines << tableFileLine(t, r, f, value, field.text);
            }
    }
    // Written whole or not at all: a failed export leaves an older file as it was.
    QSaveFile file(d.FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0 || !file.commit())
        return fileError(description, QStringLiteral("%1: %2").arg(d.FileName, file.errorString()));
    return rc::Ok;
}

int importTables(TKassio &d, QString *description)
{
    QFile file(d.FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(description, QStringLiteral("%1: %2").arg(d.FileName, file.errorString()));
    const TableFile parsed = parseTableFile(file.read(16 * 1024 * 1024));
    const auto badLine = [&](int line, const QString &why) {
        return fileError(description, QStringLiteral("%1, строка %2: %3").arg(d.FileName).arg(line).arg(why));
    };
    if (parsed.badLine)
        return badLine(parsed.badLine, parsed.why);

    SavedAddress saved(d);
    // Every line is checked against the register's tables before the first
    // write, so a file with a bad line changes nothing.
    std::map<int, Table> tables;
    for (const TableFileEntry &e : parsed.entries) {
        auto it = tables.find(e.table);
        if (it == tables.end()) {
            Table table;
            const int code = readStructure(d, e.table, table);
            if (code == rc::NoSuchTable)
                return badLine(e.line, QStringLiteral("нет таблицы %1").arg(e.table));
            if (code) {
                *description = d.ResultCodeDescription;
                return code;
            }
            it = tables.emplace(e.table, std::move(table)).first;
        }
        const Table &table = it->second;
        if (e.row < 1 || e.row > table.rows)
            return badLine(e.line, QStringLiteral("в таблице %1 нет ряда %2").arg(e.table).arg(e.row));
        if (e.field < 1 || e.field > static_cast<int>(table.fields.size()))
            return badLine(e.line, QStringLiteral("в таблице %1 нет поля %2").arg(e.table).arg(e.field));
        if (const QString why = misfit(table.fields[static_cast<std::size_t>(e.field - 1)], e); !why.isEmpty())
            return badLine(e.line, why);
    }

    // Only the fields whose value differs are written; a write the register
    // refuses takes the ones already written back.
    struct Written {
        const TableFileEntry *entry;
        Field field;
        QString before;
    };
    std::vector<Written> written;
    const auto undo = [&] {
        for (auto w = written.rbegin(); w != written.rend(); ++w)
            writeValue(d, w->entry->table, w->entry->row, w->entry->field, w->field, w->before);
    };
    for (const TableFileEntry &e : parsed.entries) {
        const Field &field = tables[e.table].fields[static_cast<std::size_t>(e.field - 1)];
        QString before;
        if (const int code = readValue(d, e.table, e.row, e.field, field, before)) {
            *description = d.ResultCodeDescription;
            undo();
            return code;
        }
        if (before == e.value)
            continue;
        if (const int code = writeValue(d, e.table, e.row, e.field, field, e.value)) {
            *description = QStringLiteral("%1, строка %2: %3").arg(d.FileName).arg(e.line).arg(d.ResultCodeDescription);
            undo();
            return code;
        }
        written.push_back({&e, field, before});
    }
    return rc::Ok;
}

int readFontFile(TKassio &d, QString *description)
{
    QFile file(d.FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(description, QStringLiteral("%1: %2").arg(d.FileName, file.errorString()));
    // A font is a few kilobytes; a file far larger is no font.
    constexpr qint64 Limit = 1024 * 1024;
    if (file.size() > Limit)
        return fileError(description, QStringLiteral("%1: файл больше 1 МБ").arg(d.FileName));
    d.BlockData = file.readAll();
    return rc::Ok;
}

} // namespace kassio
