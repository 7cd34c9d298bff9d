#pragma once
// The test receipt generator of "Тестовые чеки": runs fiscal-drive receipts
// (FNOperation items, FNCloseCheckEx) over one or more shifts with every
// attribute fixed, drawn at random or cycled by the receipt's number within
// its shift. Runs on the caller's thread; the caller's turn function lets
// the window work (and "Прервать" set the stop flag) after each item and
// receipt and while a busy register is waited for.

#include <QDateTime>
#include <QString>

#include <functional>
#include <random>

class TDriver;

// The driver's port lock for a run: taken (through Check) when made,
// released when the run ends however it ends. The result of the run's last
// call stays the driver's result, so the result panel shows what ended it.
class TPortLock
{
public:
    explicit TPortLock(TDriver &driver);
    ~TPortLock();
    TPortLock(const TPortLock &) = delete;
    TPortLock &operator=(const TPortLock &) = delete;

private:
    TDriver &FDriver;
};

// Choice rules of the attributes.
enum TApplyType { atExact = 0, atRandom = 1, atCycle = 2 };

struct TTestReceiptParams
{
    int ReceiptType = 1;            // 1 приход .. 4 возврат расхода
    int Department = 0;             // 0..15
    int DepartmentApplyType = atExact;
    double Quantity = 1;
    bool RandomQuantity = false;
    qint64 Price = 1000000;         // Currency
    bool RandomPrice = false;
    int OperationCount = 1;
    bool RandomOperationCount = false;
    int ReceiptCount = 1;
    bool RandomReceiptCount = false;
    bool CloseDay = false;
    int DayCount = 1;
    bool UnlimitedDayCount = false;
    int PaymentApplyType = atExact;
    int PaymentType = 1;            // 1..16
    quint8 SNO = 1;                 // bit mask
    int SNOApplyType = atExact;
    QString PositionName;
    bool PositionAddNumber = true;
    int Tax = 1;                    // 1..6
    int TaxApplyType = atExact;
    int ReceiptTypeApplyType = atExact;
    int ItemType = 1;               // 1..7
    int ItemSign = 1;               // subject code
    int ItemTypeApplyType = atExact;
    int ItemSignApplyType = atExact;
    bool GetExchangeStatus = false;
    // For the cycle rules of the subject and the tax system: the selected
    // list index (the cycle runs over the first index + 1 items).
    int ItemSignIndex = 0;
    int SNOIndex = 0;
};

struct TReceiptTestState
{
    int DayCount = 0;
    int RecCount = 0;
    QDateTime StartTime;
};

// The subject-of-settlement list: code of item i.
int ItemSignCode(int index);
int ItemSignCount();

// The elapsed time of a run: hours:minutes:seconds, the hours counting on
// past 24.
QString ElapsedText(qint64 seconds);

class TReceiptGenerator
{
public:
    // How a busy register is waited for: a pause with a turn between tries,
    // and a cap after which the busy code ends the run like any failure.
    static constexpr int BusyPauseMs = 10;
    static constexpr int BusyMaxTries = 500;

    TReceiptGenerator(TDriver &driver, TTestReceiptParams params, std::function<void()> turn,
                      std::function<void(const TReceiptTestState &)> progress = {});

    // A cycle rule with the value 0 has nothing to cycle through: the message
    // naming the field, raised before anything is sent; empty when fine.
    static QString CheckParams(const TTestReceiptParams &p);

    // Runs from the start (Start) or from the receipt after the last one done
    // (Resume: the shift that was interrupted goes on, statistics keep
    // counting). Ends silently on the stop flag, through Check on a failure.
    void Start();
    void Resume();
    void Stop() { FStop = true; }
    bool Finished() const { return FFinished; }
    const TReceiptTestState &State() const { return FState; }
    // Receipts per second since the run started.
    double Rate() const;

private:
    void Run();
    void PrepareRegister();
    void RunShift();
    void RunReceipt(int r, int type);
    void RegisterItem(int i, int r, int type);
    int Rule(int applyType, int exact, int randomValue, int r);
    // The method, repeated while it answers busyCode (with pauses and turns,
    // up to the cap); the last result.
    int Retry(int busyCode, const std::function<int()> &method);

    TDriver &FDriver;
    TTestReceiptParams FParams;
    std::function<void()> FTurn;
    std::function<void(const TReceiptTestState &)> FProgress;
    TReceiptTestState FState;
    std::mt19937 FRandom;
    bool FStop = false;
    bool FFinished = false;
    int FShiftReceipts = 0;    // receipts of the current shift
    int FNextReceipt = 1;      // r of the next receipt in it
    qint64 FElapsedBefore = 0; // ms run before a resume
    QDateTime FRunStart;
    int FLastDocument = 0;
};
