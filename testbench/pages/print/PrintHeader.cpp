/*
 * Document header page. Printing a title with a name and a number shows the register's running
 * number in return. Separate buttons print the cliché, the advertising text and the end of a
 * document, and the last of these can include or leave out the advertising text. A hidden second
 * title button repeats a fixed title.
 */
#include "testbench/pages/print/PrintHeader.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintHeader)

TfmPrintHeader::TfmPrintHeader(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Клише"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Заголовок документа"));
    // The field starts with a sample title and takes at most 4096 characters.
    edtDocumentName = form.Edit("edtDocumentName", KassioTest::tr("Заголовок:"), KassioTest::tr("Заголовок документа"))
                          .MaxLength(4096)
                          .Hint(QStringLiteral("DocumentName"));
    seDocumentNumber = form.Spin("seDocumentNumber", KassioTest::tr("Номер документа:"), 0, 99999999, 0);
    // The field is read-only, and only the title button writes to it.
    edtOpenDocumentNumber = form.Edit("edtOpenDocumentNumber", KassioTest::tr("Сквозной номер:")).ReadOnly();
    form.RowButton("btnPrintDocumentTitle", KassioTest::tr("Печать заголовка"), QStringLiteral("PrintDocumentTitle"))
        .Call([this] {
            TDriver *driver = Driver();
            driver->DocumentNumber = seDocumentNumber->value();
            driver->DocumentName = edtDocumentName->text();
            const bool ok = driver->PrintDocumentTitle() == 0;
            // On success the running number is shown as an unsigned 32-bit value. On any non-zero
            // result the field is emptied, so it never shows the number of an earlier title.
            edtOpenDocumentNumber->setText(ok ? QString::number(static_cast<quint32>(driver->OpenDocumentNumber))
                                              : QString());
        });
    // Prints the same title up to ten times, each followed by a wait for the
    // printer; kept off the form.
    auto title2 = form.RowButton("btnPrintDocumentTitle2", KassioTest::tr("Печать заголовка 2")).Call([] {
        TDriver *driver = Driver();
        driver->DocumentNumber = 123;
        driver->DocumentName = QStringLiteral("Doc");
        // The loop stops at the first non-zero result from either call, so at most ten titles
        // print.
        for (int i = 0; i < 10; ++i)
            if (driver->PrintDocumentTitle() != 0 || driver->WaitForPrinting() != 0)
                return;
    });
    title2->hide();

    form.Group(KassioTest::tr("Клише и рекламный текст"));
    form.RowButton("btnPrintCliche", KassioTest::tr("Печать клише"), QStringLiteral("PrintCliche"))
        .Call([] { Check(Driver()->PrintCliche()); });
    form.RowButton("btnPrintTrailer", KassioTest::tr("Печать рекламного текста"), QStringLiteral("PrintTrailer"))
        .Call([] { Check(Driver()->PrintTrailer()); });
    chkFinishDocumentMode = form.Check("chkFinishDocumentMode", KassioTest::tr("С рекламным текстом"), true);
    form.RowButton("btnFinishDocument", KassioTest::tr("Конец документа"), QStringLiteral("FinishDocument"))
        .Call([this] {
            // The checkbox becomes FinishDocumentMode 1 when checked and 0 otherwise, and it
            // starts checked.
            Driver()->FinishDocumentMode = chkFinishDocumentMode->isChecked() ? 1 : 0;
            Check(Driver()->FinishDocument());
        });
}
