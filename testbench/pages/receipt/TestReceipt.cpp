/*
 * Prints one receipt of the older kind while holding the port lock. It first cancels a document
 * left open, then registers a fixed sale for each requested sale and prints the chosen number of
 * text lines after it. Finally it closes the receipt with payments, taxes and discount zeroed. The
 * sale and the closing go through Retry, which repeats a call while the register answers Busy.
 */
#include "testbench/pages/receipt/TestReceipt.h"

#include "driver/Driver.h"
#include "testbench/pages/receipt/ReceiptGenerator.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QCoreApplication>
#include <QSpinBox>
#include <QThread>

#include <functional>

KASSIO_PAGE_FACTORY(TfmTestReceipt)

namespace {

constexpr int Busy = 80;
constexpr int ModeOpenDocument = 8;

// A call repeated while the register is busy, with the same pause, turn and
// cap as the generator of "Тестовые чеки".
int Retry(const std::function<int()> &method)
{
    // The first call counts as the first try, so BusyMaxTries caps all calls, not just the
    // repeats; a cap of 1 or less makes exactly one call. Any result other than Busy, success or
    // failure, ends the loop at once.
    int result = method();
    for (int tries = 1; result == Busy && tries < TReceiptGenerator::BusyMaxTries; ++tries) {
        QThread::msleep(TReceiptGenerator::BusyPauseMs);
        // Events are processed between tries so the window keeps repainting while the register is
        // busy.
        QCoreApplication::processEvents();
        result = method();
    }
    return result;
}

} // namespace

TfmTestReceipt::TfmTestReceipt(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Тестовый чек"));
    TPageForm form(this);
    form.Fields();
    seSaleCount = form.Spin("seSaleCount", KassioTest::tr("Количество продаж:"), 0, 1000, 3);
    seLineCount = form.Spin("seLineCount", KassioTest::tr("Количество строк:"), 0, 1000, 5);
    form.Buttons();
    form.Button("btnTestReceipt", KassioTest::tr("Тестовый чек")).Call([this] { Run(); });
}

void TfmTestReceipt::Run()
{
    TDriver &d = *Driver();
    const TPortLock lock(d);
    Check(d.GetECRStatus());
    // A receipt still open in the register is cancelled first, so the sales below start a fresh
    // receipt.
    if (d.ECRMode == ModeOpenDocument)
        Check(d.SysAdminCancelCheck());
    // With zero sales the loop is skipped and the closing is still sent.
    for (int s = 1; s <= seSaleCount->value(); ++s) {
        Check(d.WaitForPrinting());
        d.Price = 100;   // 0.01
        d.Quantity = 0.001;
        d.Department = 1;
        d.Tax1 = 0;
        d.Tax2 = 0;
        d.Tax3 = 0;
        d.Tax4 = 0;
        d.StringForPrinting = KassioTest::tr("%1 № %2").arg(KassioTest::tr("Продажа")).arg(s);
        // Each sale is a fixed line: department 1, no taxes, the quantity and price set just
        // above.
        Check(Retry([&d] { return d.Sale(); }));
        d.UseJournalRibbon = false;
        d.UseReceiptRibbon = true;
        // The ribbons are set after Sale and before the text lines, so every line goes to the
        // receipt ribbon only; with zero lines only the sale is printed.
        for (int l = 1; l <= seLineCount->value(); ++l) {
            d.StringForPrinting =
                KassioTest::tr("%1 № %2, %3 %4").arg(KassioTest::tr("Продажа")).arg(s).arg(KassioTest::tr("строка")).arg(l);
            Check(d.PrintString());
        }
    }
    // The closing sets every payment, the taxes and the discount itself:
    // values another page left in the driver would pay or discount this one.
    d.Summ1 = 0;
    d.Summ2 = 0;
    d.Summ3 = 0;
    d.Summ4 = 0;
    d.Tax1 = 0;
    d.Tax2 = 0;
    d.Tax3 = 0;
    d.Tax4 = 0;
    d.DiscountOnCheck = 0;
    d.StringForPrinting.clear();
    Check(Retry([&d] { return d.CloseCheck(); }));
}
