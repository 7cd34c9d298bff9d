/*
 * Shows one document of the driver's receipt database. Find sends the document number and the
 * shared inputs to the driver, then calls the driver method it is given. On success the buttons
 * copy what the driver now holds into read-only fields. "Найти документ" fills every output and
 * the document text; "Найти и распечатать документ" fills only the fiscal sign and the date and
 * time.
 */
#include "testbench/pages/receiptdb/DB.h"

#include "driver/Driver.h"
#include "testbench/shell/InputChecks.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPlainTextEdit>

KASSIO_PAGE_FACTORY(TfmDB)

TfmDB::TfmDB(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("БД чеков"));
    TPageForm form(this);
    form.Fields();
    FInputs.Add(form);
    edtDocumentNumber = form.Edit("edtDocumentNumber", KassioTest::tr("Номер ФД:"), QStringLiteral("0"))
                            .Hint(QStringLiteral("DocumentNumber"));
    edtFiscalSign = form.Edit("edtFiscalSign", KassioTest::tr("ФП документа:")).ReadOnly();
    edtDateTime = form.Edit("edtDateTime", KassioTest::tr("Дата и время ФД:")).ReadOnly();
    edtSessionNumber = form.Edit("edtSessionNumber", KassioTest::tr("Номер смены:")).ReadOnly();
    edtSumm = form.Edit("edtSumm", KassioTest::tr("Сумма чека:")).ReadOnly();
    TDBInputs::AddNote(form);
    form.Buttons();
    form.Button("btnDBFindDocument", KassioTest::tr("Найти документ"), QStringLiteral("DBFindDocument")).Call([this] {
        // Find returns false for any nonzero result, so the fields stay as Find left them: empty.
        if (!Find(&TKassio::DBFindDocument))
            return;
        const TDriver *driver = Driver();
        edtFiscalSign->setText(driver->FiscalSignAsString);
        edtDateTime->setText(DBDateTimeText());
        edtSessionNumber->setText(QString::number(driver->SessionNumber));
        // Summ1 is shown as an amount: 1234500 appears as 123.45 with the system's decimal
        // separator.
        edtSumm->setText(DBAmountText(driver->Summ1));
        memDocument->setPlainText(driver->StringForPrinting);
    });
    form.Button("btnDBPrintDocument", KassioTest::tr("Найти и распечатать документ"),
                QStringLiteral("DBPrintDocument"))
        .Call([this] {
            if (!Find(&TKassio::DBPrintDocument))
                return;
            edtFiscalSign->setText(Driver()->FiscalSignAsString);
            edtDateTime->setText(DBDateTimeText());
        });
    form.Note(KassioTest::tr("Текст документа:"));
    memDocument = form.Memo();
    // The memo takes the height left, not its own preferred one.
    memDocument->setSizePolicy(memDocument->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
}

bool TfmDB::Find(int (TKassio::*method)())
{
    // The outputs are emptied before the call, so a failed search never shows the previous
    // document.
    for (QLineEdit *edit : {edtFiscalSign, edtDateTime, edtSessionNumber, edtSumm})
        edit->clear();
    memDocument->clear();
    // The number goes through StrToInt and is set before Send, which writes only the serial number
    // and folder, so these two steps do not depend on each other.
    const int number = StrToInt(edtDocumentNumber->text());
    TDriver *driver = Driver();
    driver->DocumentNumber = number;
    FInputs.Send();
    // Success is a zero result from the given driver method; anything else gives false.
    return (driver->*method)() == 0;
}
