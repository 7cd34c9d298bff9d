/*
 * Builds a page that prints barcodes with the printer's own command. One button sends the chosen
 * type and the edit's text. The other walks the Samples table, printing a dashed separator, a
 * label and the sample barcode for each entry. Both send the shared sizes first through SendSizes
 * and end with Finish, so the rule and the cut come once, after everything is printed.
 */
#include "testbench/pages/graphics/PrintBarcodePrinter.h"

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

KASSIO_PAGE_FACTORY(TfmPrintBarcodePrinter)

namespace {

// Holds a display name and the code sent as BarcodeType. The codes are not contiguous, since 9, 18
// and 19 are absent, so the combo stores each code as item data instead of relying on the index.
struct TPrinterType {
    const char *name;
    int code;
};

const TPrinterType PrinterTypes[] = {
    {"UPC-A", 0},
    {"UPC-E", 1},
    {"EAN13 (JAN)", 2},
    {"EAN8 (JAN)", 3},
    {"CODE39", 4},
    {"ITF", 5},
    {"CODABAR", 6},
    {"CODE93", 7},
    {"CODE128", 8},
    {"PDF417", 10},
    {"GS1 Omnidirectional", 11},
    {"GS1 Truncated", 12},
    {"GS1 Limited", 13},
    {"GS1 Expanded", 14},
    {"GS1 Stacked", 15},
    {"GS1 Stacked Omnidirectional", 16},
    {"GS1 Expanded Stacked", 17},
    {"CODE32", 20},
};

// The demonstration: every type with sample data, in this order.
struct TSample {
    const char *label;
    int code;
    const char *data;
};

// Data lengths follow each type as listed, for example seven digits for EAN8 and thirteen for the
// GS1 DataBar types other than the expanded ones.
const TSample Samples[] = {
    {"UPC-A: ", 0, "123456789012"},
    {"UPC-E: ", 1, "123456789012"},
    {"EAN13: ", 2, "123456789012"},
    {"EAN8: ", 3, "1234567"},
    {"CODE39: ", 4, "123456789012"},
    {"ITF25: ", 5, "123456789012"},
    {"CODABAR: ", 6, "A123456789012D"},
    {"CODE93: ", 7, "123456789012"},
    {"CODE128: ", 8, "123456789012"},
    {"PDF417: ", 10, "123456789012"},
    {"GS1 DataBar Omnidirectional: ", 11, "1234567890123"},
    {"GS1 DataBar Truncated: ", 12, "1234567890123"},
    {"GS1 DataBar Limited: ", 13, "1234567890123"},
    {"GS1 DataBar Expanded: ", 14, "123456789012"},
    {"GS1 DataBar Stacked: ", 15, "1234567890123"},
    {"GS1 DataBar Stacked Omnidirectional: ", 16, "1234567890123"},
    {"GS1 DataBar Expanded Stacked: ", 17, "123456789012"},
};

} // namespace

TfmPrintBarcodePrinter::TfmPrintBarcodePrinter(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Штрихкод 2"));
    TPageForm form(this);
    form.Fields();
    edtBarcode = form.Edit("edtBarcode", KassioTest::tr("Данные штрихкода:"), QStringLiteral("12345678901234567890"))
                     .MaxLength(4096);
    seBarWidth = form.Spin("seBarWidth", KassioTest::tr("Ширина штриха, точек:"), 1, 255, 2);
    seLineNumber = form.Spin("seLineNumber", KassioTest::tr("Высота штрихкода, точек:"), 0, 1199, 100);
    seFontType = form.Spin("seFontType", KassioTest::tr("Шрифт HRI"), 0, 255, 0);
    seHRIPosition = form.Spin("seHRIPosition", KassioTest::tr("Позиция HRI:"), 0, 255, 0);
    cbBarcodeType = form.Combo("cbBarcodeType", KassioTest::tr("Тип штрихкода:"), {});
    // Item data carries the code, so choosing PDF417 at index 9 sends 10 through currentData at
    // print time.
    for (const TPrinterType &type : PrinterTypes)
        cbBarcodeType->addItem(QString::fromLatin1(type.name), type.code);
    cbBarcodeType->setCurrentIndex(0);
    chbCutPaper = form.Check("chbCutPaper", KassioTest::tr("Выполнять отрезку"), true);
    chbPrintMaxWidth = form.Check("chbPrintMaxWidth", KassioTest::tr("Печатать максимальную ширину"), true);

    form.Buttons();
    form.Button("btnPrintBarcode", KassioTest::tr("Печать штрихкода средствами принтера"),
                QStringLiteral("PrintBarcodeUsingPrinter"))
        .Call([this] {
            TDriver *driver = Driver();
            SendSizes();
            driver->BarcodeType = cbBarcodeType->currentData().toInt();
            driver->BarCode = edtBarcode->text();
            Check(driver->PrintBarcodeUsingPrinter());
            Finish();
        });
    form.Button("btnPrintAll", KassioTest::tr("Печатать все штрих-коды"), QStringLiteral("PrintBarcodeUsingPrinter"))
        .Call([this] {
            TDriver *driver = Driver();
            // Sizes are written once and hold for every sample, since the loop changes only the
            // printed string, BarcodeType and BarCode.
            SendSizes();
            for (const TSample &sample : Samples) {
                // A line of 35 dashes goes before each sample's label.
                driver->StringForPrinting = QString(35, u'-');
                Check(driver->PrintString());
                driver->StringForPrinting = QString::fromLatin1(sample.label);
                Check(driver->PrintString());
                driver->BarcodeType = sample.code;
                driver->BarCode = QString::fromLatin1(sample.data);
                Check(driver->PrintBarcodeUsingPrinter());
            }
            Finish();
        });
}

void TfmPrintBarcodePrinter::SendSizes()
{
    TDriver *driver = Driver();
    // The height spin goes out as LineNumber and the HRI font as FontType. RuleByLine in Finish
    // overwrites both with 10 and 1, so each button calls SendSizes again before printing.
    driver->LineNumber = seLineNumber->value();
    driver->BarWidth = seBarWidth->value();
    driver->HRIPosition = seHRIPosition->value();
    driver->FontType = seFontType->value();
}

// The rule belongs to the document just printed: it comes before the cut,
// not at the top of the next document.
void TfmPrintBarcodePrinter::Finish()
{
    TDriver *driver = Driver();
    if (chbPrintMaxWidth->isChecked())
        BarcodeSteps::RuleByLine(driver);
    // There is a pause after the cut but none before it, unlike TfmPrintBarcode::Finish.
    if (chbCutPaper->isChecked()) {
        BarcodeSteps::Cut(driver);
        BarcodeSteps::Pause();
    }
}
