// The component's table dialog (ShowTablesDlg) driven through its runner
// seam against the built-in emulator: the table list, a table's fields,
// writing a value back, refused values, a failed link and its owner window.
#include "KassioTestEnv.h"

#include "driver/Kassio.h"
#include "driver/TablesDialog.h"
#include "emulator/EmulatedRegister.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// Every helper and init() go through this call, so the reset, the dialog's writes and the later
// reads all use the register on the default state file.
std::shared_ptr<emu::EmulatedRegister> Device()
{
    return emu::EmulatedRegister::shared(emu::EmulatedRegister::defaultStateFile());
}

// Default-constructed (table 0, field 0, null def) when nothing matched, so each test checks def
// before using the others.
struct FieldRef
{
    int table = 0;
    int field = 0;
    const emu::FieldDef *def = nullptr;
};

// The first field of the default model that the predicate accepts.
FieldRef FindField(const std::function<bool(const emu::FieldDef &)> &accept)
{
    // Tables are scanned in model order and their fields in order, so the first match wins; the
    // field number is the index plus one, e.g. the third field (i = 2) becomes field 3, as the
    // dialog numbers fields.
    for (const emu::TableDef &t : emu::findModel(emu::defaultModelId())->tables)
        for (std::size_t i = 0; i < t.fields.size(); ++i)
            if (accept(t.fields[i]))
                return {t.number, static_cast<int>(i) + 1, &t.fields[i]};
    // Reached only when no field in any table matched.
    return {};
}

QString RegisterValue(int table, int row, int field)
{
    // Only values that differ from the factory's are kept: "" means unchanged.
    const auto values = Device()->snapshot().tableValues;
    // The key is the (table, row, field) triple, the same numbering the dialog uses.
    const auto it = values.find({table, row, field});
    return it == values.end() ? QString() : it->second.toString();
}

// Reads what the grid shows for that row and field; a cell the grid does not list gives a marker
// text, so a comparison fails instead of reading a null item.
QString CellValue(TfmTables &dialog, int row, int field)
{
    const int line = dialog.gridLine(row, field);
    if (line < 0)
        return QStringLiteral("<no line>");
    return dialog.findChild<QTableWidget *>(QStringLiteral("grdFields"))->item(line, TfmTables::ColValue)->text();
}

} // namespace

class TestTablesDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsTablesAndWritesEditedValue();
    void refusedValueKeepsTheOldOne_data();
    void refusedValueKeepsTheOldOne();
    void failedLinkIsShownAndReturned();
    void ownerIsTheParentWndWindow();

private:
    KassioTestEnv FEnv;
};

// Runs before each test, so an earlier test's writes are gone and RegisterValue's empty result
// means "not written by this test".
void TestTablesDialog::init()
{
    QVERIFY(Device()->factoryReset(emu::defaultModelId()));
}

void TestTablesDialog::cleanup()
{
    // The runner lambdas capture the finished test's locals by reference; clearing it keeps a
    // later ShowTablesDlg from calling into a dead frame.
    kassio::setTablesDialogRunner({});
}

void TestTablesDialog::listsTablesAndWritesEditedValue()
{
    // A maximum of at least 200 leaves room for 123 or 124, and at least eight characters fit
    // "ПРОВЕРКА".
    const FieldRef number = FindField([](const emu::FieldDef &f) { return !f.isText && f.max >= 200; });
    const FieldRef text = FindField([](const emu::FieldDef &f) { return f.isText && f.size >= 8; });
    QVERIFY(number.def && text.def);
    const emu::ModelDef &model = *emu::findModel(emu::defaultModelId());

    TKassio k;
    // The caller's table inputs survive the dialog.
    k.TableNumber = 7;
    k.RowNumber = 3;
    k.FieldNumber = 2;
    bool ran = false;
    // The runner gets the built dialog in place of the user's session; a failing QCOMPARE inside
    // it returns only from the lambda, which is why ran is set first and checked afterwards.
    kassio::setTablesDialogRunner([&](TfmTables &dialog) {
        ran = true;
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"));
        QCOMPARE(list->count(), static_cast<int>(model.tables.size()));
        // Each list entry is the table's number, a dot and its name.
        QCOMPARE(list->item(0)->text(), QStringLiteral("1. ") + model.tables.front().name);
        QCOMPARE(dialog.shownTable(), 1);

        QVERIFY(dialog.selectTable(number.table));
        // Table N is taken as element N-1 of the model's list.
        const emu::TableDef &t = model.tables[static_cast<std::size_t>(number.table - 1)];
        auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("grdFields"));
        // One grid line per row and field, e.g. 3 rows of 5 fields give 15 lines.
        QCOMPARE(grid->rowCount(), t.rows * static_cast<int>(t.fields.size()));
        const int line = dialog.gridLine(1, number.field);
        QCOMPARE(grid->item(line, TfmTables::ColName)->text(), number.def->name);
        QVERIFY(grid->item(line, TfmTables::ColType)->text().startsWith(QStringLiteral("Число")));
        QCOMPARE(CellValue(dialog, 1, number.field), QString::number(emu::factoryValue(t, 1, number.field).toLongLong()));

        // Edited in the grid as the user would: the value goes to the register.
        const QString newNumber = QString::number(number.def->min == 123 ? 124 : 123);
        // Only the cell text is changed; the dialog writes it to the register by itself, and an
        // empty errorText shows the write was accepted.
        grid->item(line, TfmTables::ColValue)->setText(newNumber);
        QCOMPARE(dialog.errorText(), QString());
        QCOMPARE(RegisterValue(number.table, 1, number.field), newNumber);

        QVERIFY(dialog.selectTable(text.table));
        QVERIFY(dialog.findChild<QTableWidget *>(QStringLiteral("grdFields"))
                    ->item(dialog.gridLine(1, text.field), TfmTables::ColType)
                    ->text()
                    .startsWith(QStringLiteral("Строка")));
        // The direct write must also refresh the cell that shows it.
        QVERIFY(dialog.writeValue(1, text.field, QStringLiteral("ПРОВЕРКА")));
        QCOMPARE(CellValue(dialog, 1, text.field), QStringLiteral("ПРОВЕРКА"));
    });
    QCOMPARE(k.ShowTablesDlg(), 0);
    QVERIFY(ran);
    QCOMPARE(k.ResultCode, 0);
    // The value is still in the register after the dialog has closed.
    QCOMPARE(RegisterValue(text.table, 1, text.field), QStringLiteral("ПРОВЕРКА"));
    QCOMPARE(k.TableNumber, 7);
    QCOMPARE(k.RowNumber, 3);
    QCOMPARE(k.FieldNumber, 2);
}

void TestTablesDialog::refusedValueKeepsTheOldOne_data()
{
    QTest::addColumn<bool>("textField");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    // MAX+1: one above the field's maximum, refused by the register.
    QTest::newRow("number above the maximum") << false << "MAX+1" << "(51)";
    // This value lies outside the 32-bit range, so the message is about the range and not the
    // register's code.
    QTest::newRow("number beyond 32 bits") << false << "99999999999" << "вне допустимого диапазона";
    QTest::newRow("not a number") << false << "12a" << "не является числом";
    // 300 characters, while the test picks a text field shorter than 300, so the text is always
    // too long.
    QTest::newRow("text longer than the field") << true << QString(300, QLatin1Char('X')) << "(51)";
}

void TestTablesDialog::refusedValueKeepsTheOldOne()
{
    QFETCH(bool, textField);
    QFETCH(QString, value);
    QFETCH(QString, error);
    const FieldRef ref = FindField([&](const emu::FieldDef &f) {
        // A number field whose maximum is below 0xFFFFFFFF, so MAX+1 stays within 32 bits and
        // reaches the register's own check; e.g. max 255 gives "256".
        return textField ? f.isText && f.size < 300 : !f.isText && f.max < 0xFFFFFFFFLL;
    });
    QVERIFY(ref.def);
    if (value == QLatin1String("MAX+1"))
        value = QString::number(ref.def->max + 1);

    TKassio k;
    kassio::setTablesDialogRunner([&](TfmTables &dialog) {
        QVERIFY(dialog.selectTable(ref.table));
        const QString before = CellValue(dialog, 1, ref.field);
        QVERIFY(!dialog.writeValue(1, ref.field, value));
        QVERIFY2(dialog.errorText().contains(error), qPrintable(dialog.errorText()));
        // After a refusal the grid still shows the value it had before.
        QCOMPARE(CellValue(dialog, 1, ref.field), before);
    });
    QCOMPARE(k.ShowTablesDlg(), 0);
    // Nothing was stored, so the cell still holds its factory value.
    QCOMPARE(RegisterValue(ref.table, 1, ref.field), QString());
}

void TestTablesDialog::failedLinkIsShownAndReturned()
{
    TKassio k;
    k.ConnectionType = 3; // not a connection the component offers
    QString shown;
    int tables = -1;
    // The dialog is still shown on a failed link, with an empty table list and the error in its
    // text.
    kassio::setTablesDialogRunner([&](TfmTables &dialog) {
        shown = dialog.errorText();
        tables = dialog.findChild<QListWidget *>(QStringLiteral("lbTables"))->count();
    });
    const int code = k.ShowTablesDlg();
    QCOMPARE(code, -5);
    QCOMPARE(k.ResultCode, -5);
    QVERIFY(!k.ResultCodeDescription.isEmpty());
    QCOMPARE(tables, 0);
    QVERIFY2(shown.contains(QStringLiteral("(-5)")), qPrintable(shown));
}

void TestTablesDialog::ownerIsTheParentWndWindow()
{
    QWidget owner;
    owner.show();
    TKassio k;
    // The owner window's native handle goes in as an int; the dialog must turn it back into the
    // owner widget.
    k.ParentWnd = static_cast<int>(owner.winId());
    QWidget *parent = nullptr;
    kassio::setTablesDialogRunner([&](TfmTables &dialog) { parent = dialog.parentWidget(); });
    QCOMPARE(k.ShowTablesDlg(), 0);
    QCOMPARE(parent, &owner);
}

QTEST_MAIN(TestTablesDialog)
#include "tst_tablesdialog.moc"
