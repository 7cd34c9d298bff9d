/*
 * Small printing steps the barcode pages call: a partial cut after a feed, a full-width dot rule
 * printed either as a text line or from graphics memory, a file loader for 2D data, and a blocking
 * pause. Each step writes the driver properties a command reads, then calls that command.
 */
#include "testbench/pages/graphics/BarcodeSteps.h"

#include "common/FileDialog.h"
#include "driver/Driver.h"
#include "driver/Helpers.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>

namespace BarcodeSteps {

void Cut(TDriver *driver)
{
    driver->UseJournalRibbon = false;
    driver->UseReceiptRibbon = true;
    driver->UseSlipDocument = false;
    driver->StringQuantity = 10;
    TPage::Check(driver->FeedDocument());
    driver->CutType = true;
    TPage::Check(driver->CutCheck());
}

void RuleByLine(TDriver *driver)
{
    driver->FontType = 1;
    TPage::Check(driver->GetFontMetrics());
    driver->LineNumber = 10;
    // PrintWidth is read only after GetFontMetrics for font 1, and it is turned into bytes at
    // eight dots each, with every bit set. A PrintWidth of 576 gives 72 bytes, and any remainder
    // under 8 dots is dropped.
    driver->SetLineData(QByteArray(driver->PrintWidth / 8, '\xFF'));
    TPage::Check(driver->PrintLine());
}

void RuleByGraphics(TDriver *driver)
{
    // A full line of the graphics memory, no more: a longer one is refused.
    driver->SetLineData(QByteArray(GraphicsLineBytes, '\xFF'));
    for (int n = 1; n <= 10; ++n) {
        driver->LineNumber = n;
        TPage::Check(driver->LoadLineData());
    }
    driver->FirstLineNumber = 1;
    driver->LastLineNumber = 10;
    TPage::Check(driver->Draw());
}

void OpenDataFile(QWidget *page, QByteArray &data, QLineEdit *status)
{
    TFileDialogRequest request;
    request.folder = QCoreApplication::applicationDirPath();
    const QString fileName = ChooseFile(page, request);
    if (fileName.isEmpty())
        return;
    data = ReadFileData(fileName);
    status->setText(KassioTest::tr("Файл открыт, длина %1 байт").arg(data.size()));
}

void Pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace BarcodeSteps
