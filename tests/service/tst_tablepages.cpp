// The pages of "Параметры устройства" that work on the register's tables
// and fonts, driven through their widgets against the built-in emulator:
// table structure and values, the table file round trip and its refusals,
// the bit mask pages keeping the bits they do not show, and the fonts.
#include "BenchFixture.h"
#include "SeamAnswers.h"
#include "emulator/model/Tape.h"
#include "emulator/model/UserFont.h"
#include "testbench/pages/tables/BitMaskPages.h"
#include "testbench/pages/tables/Font.h"
#include "testbench/pages/tables/Table.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace emu;

class TestTablePages : public QObject,
                       BenchPageFixture<TfmTable, TfmFont, TfmPrintCheckAttributeParams, TfmMinimizeEF>
{
    Q_OBJECT
private slots:
    // The temporary directory must exist, since Export and the font tests write their files into
    // it.
    void init()
    {
        QVERIFY(StartFresh());
        OpenWindow();
        QVERIFY(FFiles.isValid());
    }
    void cleanup() { Finish(); }

    void structureReadAndWrite();
    void initTableAsksFirst();
    void exportEditImportChangesExactlyTheEditedFields();
    void badImportChangesNothing_data();
    void badImportChangesNothing();
    void bitMasksKeepUnshownBits_data();
    void bitMasksKeepUnshownBits();
    void fontMetrics();
    void testPrintSendsNoControlCharacters();
    void userFontLoadHashAndReset();

private:
    // A fresh register gives an empty map, so the map's size counts the values changed on it.
    std::map<TableKey, QVariant> Tables() const { return Register()->snapshot().tableValues; }
    // Sets a spin box of the shown page, found by its object name.
    void SetSpin(const char *name, int value) { Control<QSpinBox>(name)->setValue(value); }
    // The tables exported through the page into FFile.
    void Export();
    // Path set by Export and read by the import tests.
    QString FFile;

    // Deleted with its files when the test object is destroyed.
    QTemporaryDir FFiles;
};

void TestTablePages::structureReadAndWrite()
{
    // Table 17 reports one row of 56 fields.
    SetSpin("seTableNumber", 17);
    Click("btnGetTableStruct");
    QCOMPARE(MemoText(), QStringLiteral("Название таблицы: Параметры ФФД и формы чека\nКоличество рядов: 1\n"
                                        "Количество полей: 56"));

    // A number field: its limits, and its value into "Значение:".
    SetSpin("seFieldNumber", 11);
    // Field 11 holds 4 on a fresh register, with limits 3..8.
    Click("btnReadTable");
    QCOMPARE(MemoText(), QStringLiteral("Название поля: Размер точки QR-кода\nТип поля: число\nРазмер поля: 1\n"
                                        "Мин. значение: 3\nМакс. значение: 8"));
    QCOMPARE(Edit("edtValue")->text(), QStringLiteral("4"));

    // After the write the memo shows the field's structure again, with the first three lines
    // indented.
    Edit("edtValue")->setText(QStringLiteral("6"));
    Click("btnWriteTable");
    QCOMPARE(MemoText(), QStringLiteral("Структура поля:\n    Название поля: Размер точки QR-кода\n    Тип поля: число\n"
                                        "    Размер поля: 1\nМин. значение: 3\nМакс. значение: 8"));
    QCOMPARE(Edit("edtValue")->text(), QStringLiteral("6"));
    QCOMPARE(Tables().at({17, 1, 11}).toLongLong(), 6);

    // A value past the limits: refused, the typed text stays for correction.
    Edit("edtValue")->setText(QStringLiteral("9"));
    // 9 is above the maximum of 8: the memo is cleared, the text stays and 6 stays stored.
    Click("btnWriteTable");
    QVERIFY(MemoText().isEmpty());
    QCOMPARE(Edit("edtValue")->text(), QStringLiteral("9"));
    QCOMPARE(Tables().at({17, 1, 11}).toLongLong(), 6);

    // A failed read leaves no value of another field on screen.
    SetSpin("seFieldNumber", 999);
    // Field 999 gives code 93, and both the memo and the value field are cleared.
    Click("btnReadTable");
    QVERIFY(MemoText().isEmpty());
    QVERIFY(Edit("edtValue")->text().isEmpty());
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(93)")));

    // A text field: no limits, its text.
    SetSpin("seTableNumber", 2);
    SetSpin("seFieldNumber", 2);
    Click("btnGetFieldStruct");
    QVERIFY(MemoText().contains(QStringLiteral("Тип поля: строка")));
    QVERIFY(!MemoText().contains(QStringLiteral("Мин. значение")));
}

void TestTablePages::initTableAsksFirst()
{
    // One changed value; No keeps it, Yes empties the map.
    QVERIFY(Register()->modify([](RegisterState &s) { s.tableValues[{17, 1, 11}] = qint64(7); }));
    FAnswer = QMessageBox::No;
    Click("btnInitTable");
    QCOMPARE(FMessages.size(), 1);
    QCOMPARE(FMessages[0].title, QStringLiteral("Инициализировать таблицы"));
    QCOMPARE(FMessages[0].text, QStringLiteral("Вы уверены?"));
    QCOMPARE(Tables().size(), std::size_t(1));
    FAnswer = QMessageBox::Yes;
    Click("btnInitTable");
    QVERIFY(Tables().empty());
}

void TestTablePages::Export()
{
    FFile = FFiles.filePath(QStringLiteral("tables.csv"));
    // Answers the page's next file dialog with FFile; the dialog must be one save dialog, and the
    // name must reach edtFileName before the export.
    FileAnswers files;
    files.setNextFileName(FFile);
    Click("btnOpenFile");
    QCOMPARE(files.requests().size(), 1);
    QVERIFY(files.requests()[0].save);
    QCOMPARE(Edit("edtFileName")->text(), FFile);
    Click("btnExportTables");
}

// Gives an empty array when the file cannot be opened, so a missing file never matches expected
// text.
QByteArray ReadAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first and returns true only when every byte was written.
bool WriteAll(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

void TestTablePages::exportEditImportChangesExactlyTheEditedFields()
{
    Export();
    const QString file = FFile;
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    QByteArray text = ReadAll(file);
    // One header line, then one line per field as table;row;field;value.
    QVERIFY(text.startsWith("table;row;field;value\n"));
    // Every field of every table is there, the last table included.
    QVERIFY(text.contains("\n1;1;1;1\n"));
    // The last table's last field, numbered rows and fields.size(), must have a line; a table of 3
    // rows of 5 fields gives a line starting "n;3;5;".
    const ModelDef *model = findModel(Register()->snapshot().modelId);
    QVERIFY(model);
    const TableDef &last = model->tables.back();
    QVERIFY(text.contains(QStringLiteral("\n%1;%2;%3;").arg(last.number).arg(last.rows).arg(last.fields.size()).toUtf8()));

    // Imported unchanged: nothing is written.
    Click("btnImportTables");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    // After importing the unchanged file, the map is still empty.
    QVERIFY(Tables().empty());

    // Edited by hand: a number, a text with a quote and a semicolon.
    QVERIFY(text.contains("\n17;1;11;4\n"));
    text.replace("\n17;1;11;4\n", "\n17;1;11;7\n");
    // Text values are quoted: a quote inside is doubled and a semicolon inside quotes is part of
    // the text.
    const QByteArray cashier = "\n2;1;2;\"";
    const qsizetype at = text.indexOf(cashier);
    QVERIFY(at > 0);
    // at points at the newline before the line, so end-at covers the whole line with its leading
    // newline, and the replacement starts with one too.
    const qsizetype end = text.indexOf('\n', at + 1);
    text.replace(at, end - at, "\n2;1;2;\"Иван \"\"Гл\"\"; ст.\"");
    QVERIFY(WriteAll(file, text));
    Click("btnImportTables");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    const auto after = Tables();
    // Exactly the two edited fields are written.
    QCOMPARE(after.size(), std::size_t(2));
    QCOMPARE(after.at({17, 1, 11}).toLongLong(), 7);
    QCOMPARE(after.at({2, 1, 2}).toString(), QStringLiteral("Иван \"Гл\"; ст."));

    // Read back through the page as well, and exported again the same.
    SetSpin("seTableNumber", 2);
    SetSpin("seFieldNumber", 2);
    Click("btnReadTable");
    QCOMPARE(Edit("edtValue")->text(), QStringLiteral("Иван \"Гл\"; ст."));
    Click("btnExportTables");
    // Exporting again gives the edited file byte for byte, quoting included.
    QCOMPARE(ReadAll(file), text);
}

void TestTablePages::badImportChangesNothing_data()
{
    QTest::addColumn<QByteArray>("replaced"); // the line replaced (after the good line 1;1;1)
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("found");
    QTest::newRow("value past the limit") << QByteArray("17;1;11;4") << QByteArray("17;1;11;9") << QStringLiteral("вне 3..8");
    QTest::newRow("number field quoted") << QByteArray("17;1;11;4") << QByteArray("17;1;11;\"5\"") << QStringLiteral("в кавычках");
    QTest::newRow("not a number") << QByteArray("17;1;11;4") << QByteArray("17;1;11;five") << QStringLiteral("не число");
    QTest::newRow("no such row") << QByteArray("17;1;11;4") << QByteArray("17;2;11;5") << QStringLiteral("нет ряда 2");
    QTest::newRow("no such field") << QByteArray("17;1;11;4") << QByteArray("17;1;99;5") << QStringLiteral("нет поля 99");
    QTest::newRow("no such table") << QByteArray("17;1;11;4") << QByteArray("99;1;1;5") << QStringLiteral("нет таблицы 99");
    QTest::newRow("three parts") << QByteArray("17;1;11;4") << QByteArray("17;1;11") << QStringLiteral("четыре части");
    QTest::newRow("open quote") << QByteArray("17;1;11;4") << QByteArray("2;1;2;\"Иван") << QStringLiteral("закрывающей кавычки");
    QTest::newRow("twice the same field") << QByteArray("17;1;11;4") << QByteArray("1;1;1;0") << QStringLiteral("уже было");
    // A quoted text of 300 characters is longer than the field.
    QTest::newRow("text too long") << QByteArray("2;1;2;\"КАССИР 1\"") << QByteArray("2;1;2;\"") + QByteArray(300, 'x') + "\""
                                   << QStringLiteral("длиннее поля");
}

// A damaged file: the good line before the bad one is not written either,
// and the result names the bad line.
void TestTablePages::badImportChangesNothing()
{
    QFETCH(QByteArray, replaced);
    QFETCH(QByteArray, edit);
    QFETCH(QString, found);
    Export();
    const QString file = FFile;
    QByteArray text = ReadAll(file);
    // A good change is made first, so the test can show that it is not written when a later line
    // fails.
    text.replace("\n1;1;1;1\n", "\n1;1;1;0\n");
    // indexOf gives -1 when the line is absent, making at 0, which the QVERIFY catches.
    const qsizetype at = text.indexOf("\n" + replaced + "\n") + 1;
    QVERIFY(at > 0);
    text.replace(at, replaced.size(), edit);
    const int line = static_cast<int>(text.left(at).count('\n')) + 1;
    QVERIFY(WriteAll(file, text));
    Click("btnImportTables");
    QVERIFY2(ResultPanel().contains(QStringLiteral("строка %1: ").arg(line)), qPrintable(ResultPanel()));
    QVERIFY2(ResultPanel().contains(found), qPrintable(ResultPanel()));
    QVERIFY(Tables().empty());
}

void TestTablePages::bitMasksKeepUnshownBits_data()
{
    QTest::addColumn<bool>("attributes"); // "Печать реквизитов", else "Минимизация ЭФ"
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("bit");         // the box clicked
    QTest::addColumn<qint64>("written");
    // Clicking bit 3 adds 8: 0xF0000001 becomes 0xF0000009. Clearing bit 0 turns 0x80040001 into
    // 0x80040000. Bit 11 adds 0x800, so 0xE3C1 becomes 0xEBC1.
    QTest::newRow("Т17 П12: bits past 18 stay") << true << qint64(0xF0000001) << 3 << qint64(0xF0000009);
    QTest::newRow("Т17 П12: a box cleared") << true << qint64(0x80040001) << 0 << qint64(0x80040000);
    QTest::newRow("Т17 П28: bits 6-9 and 13 up stay") << false << qint64(0xE3C1) << 11 << qint64(0xEBC1);
    QTest::newRow("Т17 П28: nothing hidden") << false << qint64(0) << 12 << qint64(0x1000);
}

void TestTablePages::bitMasksKeepUnshownBits()
{
    QFETCH(bool, attributes);
    QFETCH(qint64, stored);
    QFETCH(int, bit);
    QFETCH(qint64, written);
    // The attribute page works on field 12 of table 17, the minimization page on field 28.
    const int field = attributes ? 12 : 28;
    QVERIFY(Register()->modify([&](RegisterState &s) { s.tableValues[{17, 1, field}] = stored; }));
    // Both page types are held as QWidget so the rest runs the same for either.
    QWidget *page = attributes ? static_cast<QWidget *>(Show<TfmPrintCheckAttributeParams>())
                               : static_cast<QWidget *>(Show<TfmMinimizeEF>());
    auto *value = On<QLineEdit>(page, "edtValue");
    Press(page, "btnRead");
    QCOMPARE(value->text(), QString::number(stored)); // the whole value as read
    auto *box = On<QCheckBox>(page, qPrintable(QStringLiteral("chbBit%1").arg(bit)));
    // The box mirrors bit `bit` of the stored value.
    QCOMPARE(box->isChecked(), (stored >> bit & 1) != 0);
    QCOMPARE(value->text(), QString::number(stored)); // ticking from the value does not rewrite it
    box->click();
    QCOMPARE(value->text(), QString::number(written));
    Press(page, "btnWrite");
    QCOMPARE(Register()->snapshot().tableValues.at({17, 1, field}).toLongLong(), written);

    // A bit no box shows, changed on the register since the read, is not
    // undone by the next write either.
    const qint64 newer = written | (qint64(1) << (attributes ? 21 : 7));
    QVERIFY(Register()->modify([&](RegisterState &s) { s.tableValues[{17, 1, field}] = newer; }));
    Press(page, "btnWrite");
    QCOMPARE(Register()->snapshot().tableValues.at({17, 1, field}).toLongLong(), newer);
}

void TestTablePages::fontMetrics()
{
    auto *page = Show<TfmFont>();
    // Font 7 is one of 10, and it is the only font without a characters-per-line line.
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    On<QSpinBox>(page, "seFontNumber")->setValue(7);
    Press(page, "btnGetFontMetrics");
    // Font 7 reports no character width: no characters-a-line line.
    QCOMPARE(memo->toPlainText(), QStringLiteral("\n Ширина печати в точках  : 576\n Ширина символа в точках : 0\n"
                                                 " Высота символа в точках : 24\n Количество шрифтов      : 10"));
    On<QSpinBox>(page, "seFontNumber")->setValue(1);
    Press(page, "btnGetFontMetrics");
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral(" Символов в строке       : 48")));

    Press(page, "btnGetFontsMetrics");
    // Splits the memo on newlines; lines[1] holds the font count.
    const QStringList lines = memo->toPlainText().split(u'\n');
    QCOMPARE(lines[1], QStringLiteral(" Количество шрифтов      : 10"));
    // Ten separator lines of a blank and 33 dashes, one per font; nine characters-per-line lines,
    // since font 7 reports none.
    QCOMPARE(lines.count(QLatin1Char(' ') + QString(33, u'-')), 10);
    QCOMPARE(lines.count(QStringLiteral(" Номер шрифта            : 10")), 1);
    QCOMPARE(lines.filter(QStringLiteral("Символов в строке")).size(), 9);

    // Font 11 is past the 10 reported, and the memo is left empty.
    On<QSpinBox>(page, "seFontNumber")->setValue(11);
    Press(page, "btnGetFontMetrics");
    QVERIFY(memo->toPlainText().isEmpty());
}

void TestTablePages::testPrintSendsNoControlCharacters()
{
    auto *page = Show<TfmFont>();
    On<QSpinBox>(page, "seFontNumber")->setValue(2);
    // Marks the last tape line before printing, or 0 on an empty tape.
    const qint64 before = Register()->tape().empty() ? 0 : Register()->tape().back().id;
    Press(page, "btnPrintFont");
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(0)")), qPrintable(ResultPanel()));
    QStringList texts;
    for (const TapeLine &l : Register()->tape(before)) {
        const model::TapeRecord record = model::toRecord(l);
        if (const auto *t = std::get_if<model::TapeText>(&record))
            texts << t->text;
    }
    // A title and 16 rows of 16 characters, 0x00 to 0xF0 in steps of 0x10, make 17 text lines.
    QCOMPARE(texts.size(), 17);
    QCOMPARE(texts[0], QStringLiteral("Шрифт 2"));
    QVERIFY2(texts[1].startsWith(QStringLiteral("0x00 ")), qPrintable(texts[1]));
    QVERIFY2(texts[16].startsWith(QStringLiteral("0xF0 ")), qPrintable(texts[16]));
    for (const QString &t : texts)
        for (const QChar c : t)
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(t));
    // The first row's 16 characters all print as dots, and the last row ends with character 0xFF.
    QCOMPARE(TfmFont::TestPrintRow(0), QStringLiteral("0x00 ") + QString(16, u'.'));
    QCOMPARE(TfmFont::TestPrintRow(15).right(1), QString(QChar(0xFF)));
}

void TestTablePages::userFontLoadHashAndReset()
{
    auto *page = Show<TfmFont>();
    auto *memo = On<QPlainTextEdit>(page, "Memo");
    Press(page, "btnReadFontHash");
    const QString factory = memo->toPlainText();
    // The factory hash is shown as 32 characters.
    QCOMPARE(factory.size(), 32);

    const QString fontFile = FFiles.filePath(QStringLiteral("font.spf"));
    // A user font of 10 by 20 dots, written to a file for the load dialog.
    const QByteArray font = model::makeUserFont(10, 20);
    QVERIFY(WriteAll(fontFile, font));
    FileAnswers files;
    // An empty name from the dialog stands for a cancel: no call, and the memo keeps the factory
    // hash.
    files.setNextFileName(QString()); // cancelled: no call
    Press(page, "btnLoadFont");
    QVERIFY(memo->toPlainText() == factory);
    files.setNextFileName(fontFile);
    Press(page, "btnLoadFont");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Шрифт загружен"));
    Press(page, "btnReadFontHash");
    // The hash shown is the upper-case hex MD5 of the loaded file's bytes.
    QCOMPARE(memo->toPlainText(), QString::fromLatin1(QCryptographicHash::hash(font, QCryptographicHash::Md5).toHex().toUpper()));
    // The loaded font reports as font 9 with the sizes it was made with.
    On<QSpinBox>(page, "seFontNumber")->setValue(9);
    Press(page, "btnGetFontMetrics");
    QVERIFY(memo->toPlainText().contains(QStringLiteral(" Ширина символа в точках : 10\n Высота символа в точках : 20")));

    // A damaged file: refused, the loaded font stays.
    QVERIFY(WriteAll(fontFile, font.left(100)));
    files.setNextFileName(fontFile);
    Press(page, "btnLoadFont");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Ошибка загрузки шрифта"));
    QVERIFY(ResultPanel().startsWith(QStringLiteral("(51)")));
    // No small font beside this test program: the same failure text.
    Press(page, "btnLoadSmallFont");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Ошибка загрузки шрифта"));

    // Resetting brings back the factory hash read at the start.
    Press(page, "btnResetFont");
    Press(page, "btnReadFontHash");
    QCOMPARE(memo->toPlainText(), factory);
}

QTEST_MAIN(TestTablePages)
#include "tst_tablepages.moc"
