#pragma once
// The register's counters from one map: which event adds what to which cash
// register (0-255, the extended range 4096-4490) and operation register, and
// whether a shift's end clears it. Receipts, cash in and out, cancels and
// reports describe what happened as events; the map turns them into register
// changes, the shift totals of the X and Z reports read the same registers,
// and the Z report clears exactly the registers the map marks as the shift's.

#include <QString>

#include <array>
#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace emu::model {

// Kinds of receipt, in the order of the old receipt calls' CheckType.
enum class Operation { Sale = 0, Buy = 1, ReturnSale = 2, ReturnBuy = 3 };
inline constexpr int OperationCount = 4;

// The calculation sign a fiscal document carries (1 sale, 2 sale return,
// 3 purchase, 4 purchase return) and back.
int calculationSign(Operation op);
std::optional<Operation> operationOfSign(int sign);

enum class Event {
    Department,   // key: department 0-15; amount: the positions' sum
    Discount,     // amount
    Charge,       // amount
    Storno,       // amount
    TaxGroup,     // key: tax group 0-5; amount: the receipt's tax
    Payment,      // key: payment type 0-3 of the old closing; amount
    Receipt,      // amount: the receipt's total
    FnPayment,    // key: payment sum 0-15 (Summ1..Summ16 of the fiscal-drive closing); amount
    FnTax,        // key: tax rate 0-9 (Tax1 1..10); amount: the receipt's tax (its turnover at 0% and none)
    FnTotals,     // key: 0 total, 1 cash, 2 electronic, 3 prepaid, 4 postpaid, 5 counter,
                  //      6-11 the receipt's tax figures as its document gives them
    Drawer,       // amount: cash into (+) or out of (-) the drawer
    Revenue,      // amount: sales minus their returns
    CashIn,       // amount
    CashOut,      // amount
    Cancelled,    // a receipt given up
    XReport,
    Hour,         // key: the hour 0-23 the receipt closed in; amount: its total
    Closed,       // a receipt of any kind closed
    NonClearable, // key: 0 a sale, 1 a purchase; amount: its total (the non-clearable sums)
};
inline constexpr Event LastEvent = Event::NonClearable;

enum class Bank { Cash, Operation };
enum class Lifetime { Shift, Lasting };

struct RegisterRef {
    Bank bank = Bank::Cash;
    int number = 0;
    auto operator<=>(const RegisterRef &) const = default;
};

// What happened: an event of a kind of receipt (ignored by events that are
// not about one), with its key and amount (Currency, ten-thousandths).
struct Occurrence {
    Event event;
    Operation op = Operation::Sale;
    int key = 0;
    qint64 amount = 0;
};

// One line of the map. The register is base + (op index) * perOperation +
// key, the op index counting in the old receipt order or in calculation sign
// order. A counting rule adds 1 (a cash register shows the count as a whole
// amount: 1.0000), or takes 1 away for a negative amount (a storno takes its
// sale back); an amount rule adds the amount.
enum class OperationOrder { NoOperation, ByReceipt, BySign };
struct CounterRule {
    Event event;
    Bank bank;
    int base;
    OperationOrder order;
    int perOperation;
    int keys;             // keys the event has (registers per operation)
    bool counts;
    Lifetime life;
};

std::span<const CounterRule> counterMap();

// The register changes of a set of events, summed per register.
std::map<RegisterRef, qint64> registerChanges(std::span<const Occurrence> events);
using RegisterReader = std::function<qint64(RegisterRef)>;

// Whether a register belongs to the shift (a Z report clears it).
bool clearedByShift(RegisterRef r);
// Whether a register counts the fiscal drive's documents: a new drive
// starts it from zero.
bool keptByDrive(RegisterRef r);

// Operation registers the register answers from its own counters rather
// than keeping: the running document number and the last closed shift.
inline constexpr int RunningDocumentRegister = 240;
inline constexpr int LastClosedShiftRegister = 243;

// Registers the register names that this model does not keep, each with
// the reason; they answer 0.
struct NotKept {
    RegisterRef reg;
    const char *reason;
};
std::span<const NotKept> registersNotKept();
// Every register the map writes, in order.
std::vector<RegisterRef> mappedRegisters();
// The name GetCashRegEx answers for an extended register 4096-4490.
QString extendedRegisterName(int number);

// Operation registers are 16 bits wide. Three counters run past that and
// are kept as pairs (low register, high register): the low one answers the
// low 16 bits, the high one the bits above.
inline constexpr int PairedRegisters[3][2] = {{185, 186}, {196, 197}, {198, 199}};
// What GetOperationReg answers for a register (pairs split, 16 bits).
int operationRegisterAnswer(int number, const RegisterReader &read);

inline constexpr int ExtendedFirst = 4096;
inline constexpr int ExtendedLast = 4490;

// The shift's figures the X and Z reports print, and the drive's
// non-clearable sums, read from the registers.
struct ShiftTotals {
    std::array<qint64, OperationCount> receiptSums{};     // by Operation
    std::array<qint64, OperationCount> receiptCounts{};
    qint64 cashIn = 0;
    qint64 cashOut = 0;
    qint64 drawer = 0;
    qint64 revenue = 0;
    qint64 cancelled = 0;
    std::array<qint64, OperationCount> nonClearable{};    // by calculation sign 1-4
    std::array<qint64, 16 * OperationCount> departments{}; // by Operation, then department
    std::array<qint64, 6 * OperationCount> groupTaxes{};   // by Operation, then tax group
    std::array<qint64, 24> hourSums{};
    std::array<qint64, 24> hourCounts{};
};
ShiftTotals shiftTotals(const RegisterReader &read);

} // namespace emu::model
