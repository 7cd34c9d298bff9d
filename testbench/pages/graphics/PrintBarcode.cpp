/*
 * Builds the barcode page and its three print buttons. The graphics and line buttons share
 * SendCommon for the data, type, bar width, alignment and text position, add their own height and
 * line settings, and print. They then call Finish, which prints the optional full-width rule and
 * the optional cut with pauses between commands. The EAN-13 button sends only the edit's text.
 */
#include "testbench/pages/graphics/PrintBarcode.h"

#include "driver/Driver.h"
#include "testbench/pages/graphics/BarcodeSteps.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintBarcode)

TfmPrintBarcode::TfmPrintBarcode(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Штрихкод"));
    TPageForm form(this);
    form.Fields();
    edtBarcode = form.Edit("edtBarcode", KassioTest::tr("Данные штрихкода:"), QStringLiteral("12345678901234567890"))
                     .MaxLength(4096);
    // The item index is the BarcodeType.
    cbBarcodeType = form.Combo("cbBarcodeType", KassioTest::tr("Тип штрихкода:"),
                               {KassioTest::tr("0. Code128A (только линии)"), KassioTest::tr("1. Code128B (только линии)"),
                                KassioTest::tr("2. Code128C (только линии)"), KassioTest::tr("3. QR Code (только графика)"),
                                QStringLiteral("4. Code128 auto"), QStringLiteral("5. Code39"), QStringLiteral("6. Code93"),
                                QStringLiteral("7. ITF14"), QStringLiteral("8. UPCA"), QStringLiteral("9. UPCE"),
                                KassioTest::tr("10. PDF417 (только графика)"), KassioTest::tr("11. AZTEC (только графика)"),
                                QStringLiteral("12. ITF 2 of 5 Interleaved")});
    seBarWidth = form.Spin("seBarWidth", KassioTest::tr("Ширина штриха, точек:"), 1, 255, 2);
    // Created empty and filled below by splitting one translated string on CR LF, so a translation
    // must keep those separators to give three items; index 0 is centre, as SendCommon sends it.
    cbBarcodeAlignment = form.Combo("cbBarcodeAlignment", KassioTest::tr("Выравнивание:"), {});
    cbPrintBarcodeText = form.Combo("cbPrintBarcodeText", KassioTest::tr("Печать текста:"),
                                    {KassioTest::tr("не печатать"), KassioTest::tr("под штрихкодом"),
                                     KassioTest::tr("над штрихкодом"), KassioTest::tr("под и над штрихкодом")});
    // Sent as LineNumber for both graphics and line printing; seFirstLineNumber goes only to the
    // graphics command.
    seLineNumber = form.Spin("seLineNumber", KassioTest::tr("Высота штрихкода, точек:"), 0, 1199, 100);
    seFirstLineNumber = form.Spin("seFirstLineNumber", KassioTest::tr("Номер первой линии:"), 0, 1199, 1);
    chbLineSwapBytes = form.Check("chbLineSwapBytes", KassioTest::tr("Переворачивать байты"));
    chbPrintMaxWidth = form.Check("chbPrintMaxWidth", KassioTest::tr("Печатать максимальную ширину"));
    chbCutPaper = form.Check("chbCutPaper", KassioTest::tr("Выполнять отрезку"), true);
    cbBarcodeAlignment->addItems(KassioTest::tr("По центру\r\nВлево\r\nВправо").split(QStringLiteral("\r\n")));
    cbBarcodeAlignment->setCurrentIndex(0);

    form.Buttons();
    form.Button("btnPrintBarcodeGraph", KassioTest::tr("Печать штрихкода графикой"), QStringLiteral("PrintBarcodeGraph"))
        .Call([this] {
            TDriver *driver = Driver();
            // Only the receipt flag is set here; the journal and slip flags keep whatever an
            // earlier call left, such as the false values Cut writes.
            driver->UseReceiptRibbon = true;
            driver->LineNumber = seLineNumber->value();
            driver->FirstLineNumber = seFirstLineNumber->value();
            SendCommon();
            Check(driver->PrintBarcodeGraph());
            Finish(true);
        });
    form.Button("btnPrintBarcodeLine", KassioTest::tr("Печать штрихкода линией"), QStringLiteral("PrintBarcodeLine"))
        .Call([this] {
            TDriver *driver = Driver();
            driver->UseReceiptRibbon = true;
            driver->LineNumber = seLineNumber->value();
            SendCommon();
            // Set only on this path; the graphics button leaves the driver's previous value in
            // place.
            driver->LineSwapBytes = chbLineSwapBytes->isChecked();
            Check(driver->PrintBarcodeLine());
            Finish(false);
        });
    form.Button("btnPrintBarcode", KassioTest::tr("Печать штрихкода (EAN13)"), QStringLiteral("PrintBarCode")).Call([this] {
        // Only the text goes to PrintBarCode; the type, width and alignment from the form are not
        // sent on this button.
        Driver()->BarCode = edtBarcode->text();
        Check(Driver()->PrintBarCode());
        Finish(false);
    });
}

void TfmPrintBarcode::SendCommon()
{
    TDriver *driver = Driver();
    driver->BarCode = edtBarcode->text();
    driver->BarcodeType = cbBarcodeType->currentIndex();
    driver->BarWidth = seBarWidth->value();
    driver->BarcodeAlignment = cbBarcodeAlignment->currentIndex();
    driver->PrintBarcodeText = cbPrintBarcodeText->currentIndex();
}

// The rule when asked, then the cut, each with the pauses this printer needs.
void TfmPrintBarcode::Finish(bool byGraphics)
{
    TDriver *driver = Driver();
    // With both boxes checked, each path waits 300 ms in all at the default 100 ms. The graphics
    // path pauses before the rule and before and after the cut, leaving 100 ms between rule and
    // cut. The line path pauses after the rule and again before the cut, leaving 200 ms.
    if (chbPrintMaxWidth->isChecked()) {
        if (byGraphics) {
            BarcodeSteps::Pause();
            BarcodeSteps::RuleByGraphics(driver);
        } else {
            // RuleByLine leaves FontType 1 and LineNumber 10 in the driver; the next print
            // rewrites LineNumber from the height spin.
            BarcodeSteps::RuleByLine(driver);
            BarcodeSteps::Pause();
        }
    }
    if (chbCutPaper->isChecked()) {
        BarcodeSteps::Pause();
        BarcodeSteps::Cut(driver);
        BarcodeSteps::Pause();
    }
}
