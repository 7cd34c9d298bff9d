/*
 * Drives the fiscal register through a test run. Run loops over shifts, RunShift over receipts,
 * RunReceipt over item registrations made by RegisterItem, and Rule picks each attribute from its
 * fixed, random or cycled setting. Progress is held in the generator (FState, FShiftReceipts,
 * FNextReceipt, FElapsedBefore), so Resume picks up at the receipt that was interrupted. Every
 * driver call's result goes through TPage::Check. The calls that can answer busy go through Retry,
 * which pauses and calls the turn function between tries. TPortLock holds the port for a run and
 * keeps the run's final result code visible.
 */
#include "testbench/pages/receipt/ReceiptGenerator.h"

#include "driver/Driver.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/Translation.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The result code that Retry repeats on for item registrations, the subtotal and the Z report.
constexpr int Busy = 80;
// The busy code that is repeated on for FNCloseCheckEx alone.
constexpr int BusyClose = 50;
// The ECRMode on which PrepareRegister cancels the receipt left open.
constexpr int ModeOpenDocument = 8;
// The ECRMode on which RunShift opens a session before the first receipt.
constexpr int ModeShiftClosed = 4;

// Subject codes in the order of the page's item-sign list: 31 entries, with 28 and 29 absent. A
// list index maps to its code here, so the two lists must stay in step.
constexpr std::array<int, 31> ItemSigns = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33};

// Member pointers to the twenty payment sums, so that RunReceipt can zero them in a loop and set
// one by payment number (1 gives Summ1).
constexpr qint64 TKassio::*Summs[20] = {
    &TKassio::Summ1,  &TKassio::Summ2,  &TKassio::Summ3,  &TKassio::Summ4,  &TKassio::Summ5,
    &TKassio::Summ6,  &TKassio::Summ7,  &TKassio::Summ8,  &TKassio::Summ9,  &TKassio::Summ10,
    &TKassio::Summ11, &TKassio::Summ12, &TKassio::Summ13, &TKassio::Summ14, &TKassio::Summ15,
    &TKassio::Summ16, &TKassio::Summ17, &TKassio::Summ18, &TKassio::Summ19, &TKassio::Summ20};
// The ten tax amounts, zeroed together before each closing.
constexpr qint64 TKassio::*TaxValues[10] = {&TKassio::TaxValue1, &TKassio::TaxValue2, &TKassio::TaxValue3,
                                            &TKassio::TaxValue4, &TKassio::TaxValue5, &TKassio::TaxValue6,
                                            &TKassio::TaxValue7, &TKassio::TaxValue8, &TKassio::TaxValue9,
                                            &TKassio::TaxValue10};

// The older receipt code of a drive receipt type.
int OldCheckType(int type)
{
    // Example: drive type 2 gives 2, type 3 gives 1, type 4 gives 3, and type 1 or any unknown
    // value gives 0.
    switch (type) {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

} // namespace

TPortLock::TPortLock(TDriver &driver)
    : FDriver(driver)
{
    // If Check throws on a failed lock, the constructor never completes, so no destructor and no
    // unlock follow.
    TPage::Check(FDriver.LockPort());
}

TPortLock::~TPortLock()
{
    // The code and description of the run's last call are copied before UnlockPort and written
    // back after it. The result panel then shows what ended the run rather than whatever
    // UnlockPort leaves there.
    const int code = FDriver.ResultCode;
    const QString description = FDriver.ResultCodeDescription;
    FDriver.UnlockPort();
    FDriver.ResultCode = code;
    FDriver.ResultCodeDescription = description;
}

// An index outside the list yields the first code, 1.
int ItemSignCode(int index) { return index >= 0 && index < ItemSignCount() ? ItemSigns[index] : ItemSigns[0]; }
int ItemSignCount() { return static_cast<int>(ItemSigns.size()); }

QString ElapsedText(qint64 seconds)
{
    // Example: 90061 seconds gives 25:01:01, because the hours are not taken modulo 24.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TReceiptGenerator::TReceiptGenerator(TDriver &driver, TTestReceiptParams params, std::function<void()> turn,
                                     std::function<void(const TReceiptTestState &)> progress)
    : FDriver(driver)
    , FParams(std::move(params))
    , FTurn(std::move(turn))
    , FProgress(std::move(progress))
    , FRandom(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()))
{
}

QString TReceiptGenerator::CheckParams(const TTestReceiptParams &p)
{
    // Only the department is checked. Its list starts at 0, while the other cycled values come
    // from lists starting at 1 or cycle over index + 1.
    const std::pair<int, int> cycled[] = {{p.DepartmentApplyType, p.Department}};
    for (const auto &[rule, value] : cycled)
        if (rule == atCycle && value <= 0)
            return KassioTest::tr("Правило \"Перебирать до\" требует значения больше 0: поле \"%1\"")
                .arg(KassioTest::tr("Отдел"));
    return {};
}

double TReceiptGenerator::Rate() const
{
    // Time of earlier runs plus the current one while a run is going; between runs FRunStart is
    // invalid and only FElapsedBefore counts. Example: 50 receipts in 10 000 ms gives 5.0.
    const qint64 ms = FElapsedBefore + (FRunStart.isValid() ? FRunStart.msecsTo(QDateTime::currentDateTime()) : 0);
    return ms > 0 ? FState.RecCount * 1000.0 / ms : 0.0;
}

int TReceiptGenerator::Retry(int busyCode, const std::function<int()> &method)
{
    int result = method();
    // The first call counts as a try, so the method is called at most BusyMaxTries times, which is
    // about 5 s of pauses at the defaults. The stop flag ends the waiting early, and the busy code
    // is then returned.
    for (int tries = 1; result == busyCode && tries < BusyMaxTries && !FStop; ++tries) {
        QThread::msleep(BusyPauseMs);
        // The turn lets the window handle events, a click on the stop button included, between
        // tries.
        if (FTurn)
            FTurn();
        result = method();
    }
    return result;
}

int TReceiptGenerator::Rule(int applyType, int exact, int randomValue, int r)
{
    switch (applyType) {
    case atRandom: return randomValue;
    // The cycle maps the receipt number into 1..exact. With exact 3, receipts 1, 2, 3 and 4 get 1,
    // 2, 3 and 1. A non-positive exact is returned unchanged.
    case atCycle: return exact > 0 ? (r - 1) % exact + 1 : exact;
    default: return exact;
    }
}

void TReceiptGenerator::Start()
{
    // Start resets everything, including the start time the page measures elapsed time from;
    // Resume keeps it.
    FState = {0, 0, QDateTime::currentDateTime()};
    FElapsedBefore = 0;
    FShiftReceipts = 0;
    FNextReceipt = 1;
    FFinished = false;
    Run();
}

void TReceiptGenerator::Resume()
{
    // A finished run has nothing left to resume.
    if (FFinished)
        return;
    Run();
}

void TReceiptGenerator::PrepareRegister()
{
    TPage::Check(FDriver.GetECRStatus());
    // A receipt stopped halfway stays open on the register. Cancelling it here lets RunShift redo
    // that receipt from its beginning.
    if (FDriver.ECRMode == ModeOpenDocument)
        TPage::Check(FDriver.SysAdminCancelCheck());
    TPage::Check(FDriver.WaitForPrinting());
    if (FParams.GetExchangeStatus) {
        TPage::Check(FDriver.FNGetStatus());
        // The drive's document number becomes the base that later documents are counted from.
        FLastDocument = FDriver.DocumentNumber;
    }
}

void TReceiptGenerator::Run()
{
    FStop = false;
    FRunStart = QDateTime::currentDateTime();
    // A guard whose destructor adds this run's time to FElapsedBefore however Run ends: by return,
    // by stop or by an exception from Check.
    struct Elapsed {
        TReceiptGenerator &g;
        ~Elapsed()
        {
            g.FElapsedBefore += g.FRunStart.msecsTo(QDateTime::currentDateTime());
            g.FRunStart = {};
        }
    } elapsed{*this};
    PrepareRegister();
    // -1 means no limit. Without closing the day there is exactly one shift, so the run finishes
    // after it.
    const int shifts = FParams.CloseDay ? (FParams.UnlimitedDayCount ? -1 : FParams.DayCount) : 1;
    while (!FStop) {
        // DayCount counts completed shifts over all runs, so a resumed run compares the total
        // against the limit.
        if (shifts >= 0 && FState.DayCount >= shifts) {
            FFinished = true;
            return;
        }
        RunShift();
        // A stop inside the shift leaves DayCount unchanged, so Resume continues the same shift.
        if (FStop)
            return;
        FState.DayCount += 1;
    }
}

void TReceiptGenerator::RunShift()
{
    // A register whose shift was closed by the last Z report opens the next
    // one here, before the first receipt.
    TPage::Check(FDriver.GetECRStatus());
    if (FDriver.ECRMode == ModeShiftClosed)
        TPage::Check(FDriver.OpenSession());
    // Zero marks a fresh shift. A nonzero count belongs to an interrupted shift, and its receipt
    // count and position are kept on resume.
    if (FShiftReceipts == 0) {
        FShiftReceipts = FParams.RandomReceiptCount ? std::uniform_int_distribution<int>(1, 100)(FRandom)
                                                    : FParams.ReceiptCount;
        FNextReceipt = 1;
    }
    // FNextReceipt advances only after a receipt completes, so a receipt stopped halfway runs
    // again, with the same r, on resume.
    for (; FNextReceipt <= FShiftReceipts; ++FNextReceipt) {
        if (FStop)
            return;
        const int r = FNextReceipt;
        // Every type can be drawn, the purchase return too.
        const int type = Rule(FParams.ReceiptTypeApplyType, FParams.ReceiptType,
                              std::uniform_int_distribution<int>(1, 4)(FRandom), r);
        RunReceipt(r, type);
        if (FStop)
            return;
        // Only completed receipts are counted and reported.
        FState.RecCount += 1;
        if (FProgress)
            FProgress(FState);
        if (FTurn)
            FTurn();
    }
    if (FParams.CloseDay) {
        // The Z report closes the shift; the next RunShift sees the closed mode and opens a new
        // one.
        TPage::Check(Retry(Busy, [this] { return FDriver.PrintReportWithCleaning(); }));
        // The Z report is one more document on the drive.
        FLastDocument += 1;
    }
    TPage::Check(FDriver.WaitForPrinting());
    // Resetting marks the next shift as fresh.
    FShiftReceipts = 0;
    FNextReceipt = 1;
}

void TReceiptGenerator::RunReceipt(int r, int type)
{
    // OpenCheck takes the older receipt code; RegisterItem later sets the drive type itself for
    // each item.
    FDriver.CheckType = OldCheckType(type);
    TPage::Check(FDriver.OpenCheck());
    const int items = FParams.RandomOperationCount ? std::uniform_int_distribution<int>(1, 20)(FRandom)
                                                   : FParams.OperationCount;
    for (int i = 1; i <= items; ++i) {
        if (FStop)
            return;
        RegisterItem(i, r, type);
    }
    FDriver.StringForPrinting = KassioTest::tr("%1 #%2 ").arg(KassioTest::tr("Чек")).arg(r);
    TPage::Check(Retry(Busy, [this] { return FDriver.CheckSubTotal(); }));
    // The subtotal answers with the receipt total in Summ1, so it is read before the sums are
    // cleared.
    const qint64 total = FDriver.Summ1;
    for (qint64 TKassio::*summ : Summs)
        FDriver.*summ = 0;
    // Random payment numbers are 1..16. The clamp keeps any value a valid index into the twenty
    // sums, and the whole total goes on that one payment.
    const int payment = Rule(FParams.PaymentApplyType, FParams.PaymentType,
                             std::uniform_int_distribution<int>(1, 16)(FRandom), r);
    FDriver.*Summs[std::clamp(payment, 1, 20) - 1] = total;
    FDriver.Tax1 = 0;
    FDriver.Tax2 = 0;
    FDriver.Tax3 = 0;
    FDriver.Tax4 = 0;
    FDriver.RoundingSumm = 0;
    for (qint64 TKassio::*tax : TaxValues)
        FDriver.*tax = 0;
    FDriver.DiscountOnCheck = 0;
    int taxType = FParams.SNO;
    // Random picks one of six bits, masks 1 to 32. Cycle walks the first SNOIndex + 1 bits: with
    // SNOIndex 2, receipts 1, 2, 3 and 4 get 1, 2, 4 and 1.
    if (FParams.SNOApplyType == atRandom)
        taxType = 1 << std::uniform_int_distribution<int>(0, 5)(FRandom);   // one of the six systems
    else if (FParams.SNOApplyType == atCycle)
        taxType = 1 << ((r - 1) % (FParams.SNOIndex + 1));
    FDriver.TaxType = taxType;
    // The closing uses its own busy code.
    TPage::Check(Retry(BusyClose, [this] { return FDriver.FNCloseCheckEx(); }));
    if (FParams.GetExchangeStatus) {
        // The drive's own count: a shift it opened itself has a document too.
        TPage::Check(FDriver.FNGetStatus());
        FLastDocument = FDriver.DocumentNumber;
        // DocumentNumber is the input of FNFindDocument, set to the number just read.
        FDriver.DocumentNumber = FLastDocument;
        TPage::Check(FDriver.FNFindDocument());
        TPage::Check(FDriver.FNGetInfoExchangeStatus());
    }
    TPage::Check(FDriver.WaitForPrinting());
}

void TReceiptGenerator::RegisterItem(int i, int r, int type)
{
    // A random price is 1 to 1001 units in Currency (times 10 000). A draw of 0.5 gives 501 units,
    // that is 5 010 000.
    FDriver.Price = FParams.RandomPrice
                        ? std::llround((std::uniform_real_distribution<double>(0, 1)(FRandom) * 1000 + 1) * 10000)
                        : FParams.Price;
    // A random quantity lies in 1..11.
    FDriver.Quantity = FParams.RandomQuantity ? std::uniform_real_distribution<double>(0, 1)(FRandom) * 10 + 1
                                              : FParams.Quantity;
    FDriver.Department = Rule(FParams.DepartmentApplyType, FParams.Department,
                              std::uniform_int_distribution<int>(0, 15)(FRandom), r);
    FDriver.Tax1 = Rule(FParams.TaxApplyType, FParams.Tax, std::uniform_int_distribution<int>(1, 6)(FRandom), r);
    FDriver.PaymentTypeSign = Rule(FParams.ItemTypeApplyType, FParams.ItemType,
                                   std::uniform_int_distribution<int>(1, 7)(FRandom), r);
    // Cycle walks the first ItemSignIndex + 1 list entries: with index 1, receipts alternate
    // between codes 1 and 2.
    if (FParams.ItemSignApplyType == atRandom)
        FDriver.PaymentItemSign = ItemSignCode(std::uniform_int_distribution<int>(0, ItemSignCount() - 1)(FRandom));
    else if (FParams.ItemSignApplyType == atCycle)
        FDriver.PaymentItemSign = ItemSignCode((r - 1) % (FParams.ItemSignIndex + 1));
    else
        FDriver.PaymentItemSign = FParams.ItemSign;
    // Each item clears the amounts and switches that an earlier item or closing may have left in
    // the driver.
    FDriver.Tax2 = 0;
    FDriver.Tax3 = 0;
    FDriver.Tax4 = 0;
    FDriver.Summ1 = 0;
    FDriver.Summ2 = 0;
    // A random barcode per item, sent as its decimal text.
    FDriver.BarCode = QString::number(std::uniform_int_distribution<int>(0, 1234567889)(FRandom));
    FDriver.Summ1Enabled = false;
    FDriver.TaxValueEnabled = false;
    FDriver.CheckType = type;
    // With numbering on, item 3 named "Товар" becomes "3 Товар"; the result is cut to 128
    // characters.
    const QString name = FParams.PositionAddNumber ? QString::number(i) + QLatin1Char(' ') + FParams.PositionName
                                                   : FParams.PositionName;
    FDriver.StringForPrinting = name.left(128);
    TPage::Check(Retry(Busy, [this] { return FDriver.FNOperation(); }));
    // A turn after each item keeps the window responsive during long receipts and lets a stop
    // arrive between items.
    if (FTurn)
        FTurn();
}
