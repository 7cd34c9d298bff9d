/*
 * Reads and writes single table fields through the driver. Each button copies the table, row and
 * field spins into the driver's fields, calls one driver method and, on a zero result, shows what
 * the driver then holds. AddFieldLines and ShowValue read only driver fields, so they show the
 * answer of the last call. Other buttons reset the tables after a confirmation, open the driver's
 * table editor, or export and import all tables to the file named in the edit.
 */
#include "testbench/pages/tables/Table.h"

#include "common/FileDialog.h"
#include "common/MessageBox.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

KASSIO_PAGE_FACTORY(TfmTable)

namespace {

// Forty characters, "0123456789" four times, used as the value edit's starting text.
const QString Digits40 = QStringLiteral("0123456789").repeated(4);

} // namespace

TfmTable::TfmTable(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Таблицы"));
    TPageForm form(this);
    form.Fields();
    seTableNumber = form.Spin("seTableNumber", KassioTest::tr("Номер таблицы:"), INT_MIN, INT_MAX, 1);
    seTableNumber->setToolTip(QStringLiteral("TableNumber"));
    seRowNumber = form.Spin("seRowNumber", KassioTest::tr("Номер ряда:"), INT_MIN, INT_MAX, 1);
    seRowNumber->setToolTip(QStringLiteral("RowNumber"));
    seFieldNumber = form.Spin("seFieldNumber", KassioTest::tr("Номер поля:"), INT_MIN, INT_MAX, 1);
    seFieldNumber->setToolTip(QStringLiteral("FieldNumber"));
    edtValue = form.Edit("edtValue", KassioTest::tr("Значение:"), Digits40).Hint(QStringLiteral("ValueOfFieldString"));
    auto *btnOpenFile = new QPushButton(QStringLiteral("..."), form.Parent());
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    // The dialog opens with the current name. Cancelling returns an empty name and keeps the edit
    // as it was.
    edtFileName = form.Edit("edtFileName", KassioTest::tr("Имя файла:"), {}, btnOpenFile).Hint(QStringLiteral("FileName"));
    connect(btnOpenFile, &QPushButton::clicked, this, [this] {
        TFileDialogRequest request;
        request.save = true;
        request.filter = KassioTest::tr("Файлы CSV (*.csv);;Все файлы (*.*)");
        request.defaultSuffix = QStringLiteral("csv");
        request.fileName = edtFileName->text();
        const QString chosen = ChooseFile(this, request);
        if (!chosen.isEmpty())
            edtFileName->setText(chosen);
    });

    Memo = form.Memo(TPageForm::TMemoPlace::Beside);
    Memo->setReadOnly(true);
    Memo->setFont(QFont(QStringLiteral("Courier New")));
    form.Band();
    form.Buttons(3);
    form.Button("btnGetTableStruct", KassioTest::tr("Получить структуру таблицы"), QStringLiteral("GetTableStruct"))
        .Call([this] {
            Memo->clear();
            TDriver &d = *Driver();
            d.TableNumber = seTableNumber->value();
            // On failure the memo stays empty.
            if (d.GetTableStruct() != 0)
                return;
            Memo->appendPlainText(QStringLiteral("%1: %2").arg(KassioTest::tr("Название таблицы"), d.TableName));
            // GetTableStruct overwrites the driver's RowNumber and FieldNumber. The later buttons
            // set them from the spins again before each call, so the spins stay in control.
            Memo->appendPlainText(KassioTest::tr("Количество рядов: ") + QString::number(d.RowNumber));
            Memo->appendPlainText(QStringLiteral("%1: %2").arg(KassioTest::tr("Количество полей")).arg(d.FieldNumber));
        });
    form.Button("btnGetFieldStruct", KassioTest::tr("Получить структуру поля"), QStringLiteral("GetFieldStruct"))
        .Call([this] {
            Memo->clear();
            TDriver &d = *Driver();
            d.TableNumber = seTableNumber->value();
            d.FieldNumber = seFieldNumber->value();
            // Only the table and field are set; the row is left as the driver holds it.
            if (d.GetFieldStruct() == 0)
                AddFieldLines(false);
        });
    form.Button("btnReadTable", KassioTest::tr("Прочитать таблицу"), QStringLiteral("ReadTable")).Call([this] {
        Memo->clear();
        TDriver &d = *Driver();
        d.TableNumber = seTableNumber->value();
        d.FieldNumber = seFieldNumber->value();
        d.RowNumber = seRowNumber->value();
        if (d.ReadTable() != 0) {
            // No value of another field stays on screen as if it were this one's.
            edtValue->clear();
            return;
        }
        // Reads the field description the driver holds after ReadTable, then puts the value into
        // the edit.
        AddFieldLines(false);
        ShowValue();
    });
    form.Button("btnWriteTable", KassioTest::tr("Записать таблицу"), QStringLiteral("WriteTable")).Call([this] {
        Memo->clear();
        TDriver &d = *Driver();
        d.TableNumber = seTableNumber->value();
        d.FieldNumber = seFieldNumber->value();
        d.RowNumber = seRowNumber->value();
        d.ValueOfFieldString = edtValue->text();
        if (d.WriteTable() != 0)
            return; // the typed value stays for correction
        // After a write, the field lines go under this heading, and the edit shows the value the
        // driver holds afterwards.
        Memo->appendPlainText(KassioTest::tr("Структура поля") + QLatin1Char(':'));
        AddFieldLines(true);
        ShowValue();
    });
    form.Button("btnInitTable", KassioTest::tr("Инициализировать таблицы"), QStringLiteral("InitTable")).Click([this] {
        InitTable();
    });
    form.Button("btnShowTablesDlg", KassioTest::tr("Редактирование таблиц..."), QStringLiteral("ShowTablesDlg"))
        .Call([this] {
            // Hands the page's native window handle, as an int, to the driver.
            Driver()->ParentWnd = static_cast<int>(winId());
            Driver()->ShowTablesDlg();
        });
    form.Button("btnExportTables", KassioTest::tr("Сохранить таблицы в файл"), QStringLiteral("ExportTables"))
        .Call([this] {
            // The edit's text is passed unchecked; an empty name goes to the driver as it is.
            Driver()->FileName = edtFileName->text();
            Driver()->ExportTables();
        });
    form.Button("btnImportTables", KassioTest::tr("Загрузить таблицы из файла"), QStringLiteral("ImportTables"))
        .Call([this] {
            Driver()->FileName = edtFileName->text();
            Driver()->ImportTables();
        });

}

// A nonzero FieldType is a string field; zero is a number field. Only number fields add their
// limits, and these are shown as unsigned 32-bit values, so a minimum of -1 reads 4294967295.
void TfmTable::AddFieldLines(bool indented)
{
    const TDriver &d = *Driver();
    const QString indent = indented ? QStringLiteral("    ") : QString();
    Memo->appendPlainText(indent + QStringLiteral("%1: %2").arg(KassioTest::tr("Название поля"), d.FieldName));
    Memo->appendPlainText(indent + (d.FieldType ? KassioTest::tr("Тип поля: строка") : KassioTest::tr("Тип поля: число")));
    Memo->appendPlainText(indent + QStringLiteral("%1: %2").arg(KassioTest::tr("Размер поля")).arg(d.FieldSize));
    if (!d.FieldType) {
        Memo->appendPlainText(
            QStringLiteral("%1: %2").arg(KassioTest::tr("Мин. значение")).arg(static_cast<quint32>(d.MINValueOfField)));
        Memo->appendPlainText(
            QStringLiteral("%1: %2").arg(KassioTest::tr("Макс. значение")).arg(static_cast<quint32>(d.MAXValueOfField)));
    }
}

// Example: with a minimum of -100, a value of -5 shows as "-5". With a minimum of 0, the same bits
// show as 4294967295.
void TfmTable::ShowValue()
{
    const TDriver &d = *Driver();
    // A field whose minimum comes negative is signed; the others read unsigned.
    edtValue->setText(d.FieldType               ? d.ValueOfFieldString
                      : d.MINValueOfField < 0 ? QString::number(d.ValueOfFieldInteger)
                                              : QString::number(static_cast<quint32>(d.ValueOfFieldInteger)));
}

void TfmTable::InitTable()
{
    // No is the default button, so only an explicit Yes continues.
    if (ShowMessage(this, TMessageKind::Warning, KassioTest::tr("Инициализировать таблицы"), KassioTest::tr("Вы уверены?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    RunFrame([] { Driver()->InitTable(); });
}
