/*
 * Page with two ways to print dot lines. The first sends the print boxes, the hex line text, the
 * repeat count and the byte-swap option to the driver, then prints. The second builds a run of
 * 0xFF bytes itself, checks its length against the printable width and prints it the given number
 * of times.
 */
#include "testbench/pages/graphics/PrintLine.h"

#include "driver/Driver.h"
#include "testbench/pages/graphics/PrintImageCommon.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintLine)

TfmPrintLine::TfmPrintLine(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Линия"));
    TPageForm form(this);

    form.Group(KassioTest::tr("Печать произвольной линии"));
    // The default text is twelve FF bytes, each followed by a blank.
    edtLineData = form.Edit("edtLineData", KassioTest::tr("Данные, Hex:"), QStringLiteral("FF ").repeated(12))
                      .Hex(4096)
                      .Hint(QStringLiteral("LineDataHex"));
    seLineNumber = form.Spin("seLineNumber", KassioTest::tr("Количество, 0..65535:"), 1, 65535, 10);
    seLineNumber->setToolTip(QStringLiteral("LineNumber"));
    chbLineSwapBytes = form.Check("chbLineSwapBytes", KassioTest::tr("Переворачивать байты"));
    chbLineSwapBytes->setToolTip(QStringLiteral("LineSwapBytes"));
    // true puts Отложенная печать before Слип-чек on this page.
    FBoxes = std::make_unique<TPrintBoxes>(TPrintBoxes::Add(form, true));
    form.RowButton("btnPrintLine", KassioTest::tr("Печать линии"), QStringLiteral("PrintLine"))
        .Call([this] { PrintLine(); });

    form.Group(KassioTest::tr("Печать черной линии"));
    seLineCount = form.Spin("seLineCount", KassioTest::tr("Количество линий:"), 1, 65535, 20);
    seLineCount->setToolTip(QStringLiteral("LineNumber"));
    seByteCount = form.Spin("seByteCount", KassioTest::tr("Длина линии, байт:"), 0, 4096, 0);
    form.RowButton("btnPrintBlackLine", KassioTest::tr("Печать линии"), QStringLiteral("PrintLine"))
        .Call([this] { PrintBlackLine(); });
}

TfmPrintLine::~TfmPrintLine() = default;

void TfmPrintLine::PrintLine()
{
    FBoxes->Send();
    TDriver *d = Driver();
    d->LineDataHex = edtLineData->text();
    d->LineNumber = seLineNumber->value();
    d->LineSwapBytes = chbLineSwapBytes->isChecked();
    Check(d->PrintLine());
}

// A run of 0xFF bytes no longer than the printable line: the register's
// graphics line width, or the font's print width when it gives none.
void TfmPrintLine::PrintBlackLine()
{
    TDriver *d = Driver();
    d->FontType = 1;
    int maxBytes = d->MaxLineWidth();
    if (maxBytes == 0) {
        Check(d->GetFontMetrics());
        // PrintWidth is in dots, so eight dots make a byte: 576 dots give 72 bytes, and then 72
        // passes the check below while 73 raises the error.
        maxBytes = d->PrintWidth / 8;
    }
    if (seByteCount->value() > maxBytes)
        throw EKassioError(KassioTest::tr("Неверная длина линии"));
    // A count of 0 passes the check and sends an empty line.
    d->SetLineData(QByteArray(seByteCount->value(), '\xFF'));
    d->LineNumber = seLineCount->value();
    Check(d->PrintLine());
}
