/*
 * Turns event occurrences into register changes through one table of rules, and answers the other
 * questions about the same registers: which registers exist, which a shift's end clears, what an
 * extended cash register is called, and what an operation register reports. Each rule places a
 * block of registers at base plus an operation index times perOperation plus a key. The index
 * order is set per rule (receipt order, calculation-sign order, or none), so one event can land in
 * blocks laid out differently. shiftTotals and operationRegisterAnswer read fixed addresses that
 * match where the table writes, so moving a block in the table means moving those numbers too.
 */
#include "emulator/model/Counters.h"

#include <QStringList>

#include <algorithm>

namespace emu::model {
namespace {

using enum Event;
using enum Lifetime;
using enum OperationOrder;
// Short names for the two banks keep the table's rows aligned.
constexpr Bank CashReg = Bank::Cash;
constexpr Bank OpReg = Bank::Operation;

// Classic registers 0-255 (their names are the catalogue's): departments
// 0-63, discounts 64, charges 68, storno 72, taxes 76, payments 100,
// receipts 116, the shift block from 240. Extended registers: by receipt
// sign, the shift's sums per payment and tax rate from 4096 (33 a sign), the
// shift's receipt totals from 4231 and the lasting ones from 4294 (12 sums
// and a count a sign), the shift's cash in and out counts 4291-4293 and the
// lasting cash in and out from 4355.
constexpr CounterRule Map[] = {
    {Department, CashReg, 0, ByReceipt, 16, 16, false, Shift},
    {Department, OpReg, 0, ByReceipt, 16, 16, true, Shift},
    {Discount, CashReg, 64, ByReceipt, 1, 1, false, Shift},
    {Discount, OpReg, 64, ByReceipt, 1, 1, true, Shift},
    {Charge, CashReg, 68, ByReceipt, 1, 1, false, Shift},
    {Charge, OpReg, 68, ByReceipt, 1, 1, true, Shift},
    {Storno, CashReg, 72, ByReceipt, 1, 1, false, Shift},
    {Storno, OpReg, 72, ByReceipt, 1, 1, true, Shift},
    {TaxGroup, CashReg, 76, ByReceipt, 6, 6, false, Shift},
    {TaxGroup, OpReg, 76, ByReceipt, 6, 6, true, Shift},
    {Payment, CashReg, 100, ByReceipt, 4, 4, false, Shift},
    {Payment, OpReg, 100, ByReceipt, 4, 4, true, Shift},
    {Receipt, CashReg, 116, ByReceipt, 1, 1, false, Shift},
    {Receipt, OpReg, 116, ByReceipt, 1, 1, true, Shift},
    {Drawer, CashReg, 240, NoOperation, 0, 1, false, Lasting},
    {CashIn, CashReg, 241, NoOperation, 0, 1, false, Shift},
    {CashIn, OpReg, 241, NoOperation, 0, 1, true, Shift},
    {CashOut, CashReg, 242, NoOperation, 0, 1, false, Shift},
    {CashOut, OpReg, 242, NoOperation, 0, 1, true, Shift},
    {Cancelled, OpReg, 244, NoOperation, 0, 1, true, Shift},
    {XReport, OpReg, 245, NoOperation, 0, 1, true, Shift},
    {Revenue, CashReg, 245, NoOperation, 0, 1, false, Shift},
    {Hour, CashReg, 120, NoOperation, 0, 24, false, Shift},
    {Hour, OpReg, 120, NoOperation, 0, 24, true, Shift},
    // The 32-bit counters of the register pairs: receipts of the shift, all
    // receipts, all receipts given up.
    {Closed, OpReg, 185, NoOperation, 0, 1, true, Shift},
    {Closed, OpReg, 196, NoOperation, 0, 1, true, Lasting},
    {Cancelled, OpReg, 198, NoOperation, 0, 1, true, Lasting},
    {FnPayment, CashReg, 4096, BySign, 33, 16, false, Shift},
    {FnTax, CashReg, 4096 + 16, BySign, 33, 10, false, Shift},
    {FnTotals, CashReg, 4231, BySign, 13, 12, false, Shift},
    {Receipt, CashReg, 4243, BySign, 13, 1, true, Shift},
    {CashIn, CashReg, 4291, NoOperation, 0, 1, true, Shift},
    {CashOut, CashReg, 4292, NoOperation, 0, 1, true, Shift},
    {Cancelled, CashReg, 4293, NoOperation, 0, 1, true, Shift},
    {FnTotals, CashReg, 4294, BySign, 13, 12, false, Lasting},
    {Receipt, CashReg, 4306, BySign, 13, 1, true, Lasting},
    {CashIn, CashReg, 4355, NoOperation, 0, 1, true, Lasting},
    {CashIn, CashReg, 4356, NoOperation, 0, 1, false, Lasting},
    {CashOut, CashReg, 4357, NoOperation, 0, 1, true, Lasting},
    {CashOut, CashReg, 4358, NoOperation, 0, 1, false, Lasting},
    // The register's own non-clearable sums of sales and of purchases.
    {NonClearable, CashReg, 243, NoOperation, 0, 2, false, Lasting},
};


// The index a rule multiplies by perOperation. ByReceipt keeps the enum's value (Sale 0, Buy 1,
// ReturnSale 2, ReturnBuy 3). BySign puts each return after its operation (Sale 0, ReturnSale 1,
// Buy 2, ReturnBuy 3). NoOperation gives 0, so every kind of receipt shares one register.
int operationIndex(OperationOrder order, Operation op)
{
    switch (order) {
    case ByReceipt: return static_cast<int>(op);
    case BySign: return calculationSign(op) - 1;
    case NoOperation: break;
    }
    return 0;
}

// A cash register holds a count as an amount of whole units.
qint64 countUnit(Bank bank) { return bank == Bank::Cash ? 10000 : 1; }

// For example, a Department event for ReturnSale with key 3 hits cash and operation register 0 + 2
// * 16 + 3 = 35, while an FnPayment for ReturnSale with key 3 hits 4096 + 1 * 33 + 3 = 4132.
RegisterRef registerOf(const CounterRule &r, Operation op, int key)
{
    return {r.bank, r.base + operationIndex(r.order, op) * r.perOperation + key};
}

// Indexed by calculation sign minus one, the same order the BySign blocks use.
const char *const SignGenitive[OperationCount] = {"прихода", "возврата прихода", "расхода", "возврата расхода"};
// Names of the twelve FnTotals keys, in the order the Event comment gives them.
const char *const TotalNames[12] = {
    "Итог",           "Наличными",       "Безналичными",    "Предоплатой",      "Постоплатой",     "Встречным предоставлением",
    "НДС 20%",        "НДС 10%",         "Оборот НДС 0%",   "Оборот без НДС",   "НДС 20/120",      "НДС 10/110",
};
// Names of FnTax keys 0-9, which sit at keys 16-25 of each 33-register sign block.
const char *const RateNames[10] = {"НДС 20%",    "НДС 10%",    "НДС 0%",  "БЕЗ НДС", "НДС 20/120",
                                   "НДС 10/110", "НДС 5%",     "НДС 7%",  "НДС 5/105", "НДС 7/107"};

} // namespace

int calculationSign(Operation op)
{
    switch (op) {
    case Operation::Sale: return 1;
    case Operation::ReturnSale: return 2;
    case Operation::Buy: return 3;
    case Operation::ReturnBuy: return 4;
    }
    // A value outside the four operations counts as a sale.
    return 1;
}

std::optional<Operation> operationOfSign(int sign)
{
    switch (sign) {
    case 1: return Operation::Sale;
    case 2: return Operation::ReturnSale;
    case 3: return Operation::Buy;
    case 4: return Operation::ReturnBuy;
    default: return std::nullopt;
    }
}

std::span<const CounterRule> counterMap() { return Map; }

// Every rule whose event matches contributes, so one event usually changes both a cash and an
// operation register. A key outside a rule's range is dropped for that rule only. Counting rules
// add plus or minus countUnit: a CashIn of any amount adds 1 to operation register 241 and 10000
// (1.0000) to cash registers 4291 and 4355, and a negative amount counts -1 instead. Amount rules
// add the amount unchanged.
std::map<RegisterRef, qint64> registerChanges(std::span<const Occurrence> events)
{
    std::map<RegisterRef, qint64> out;
    for (const Occurrence &e : events)
        for (const CounterRule &r : Map)
            if (r.event == e.event && e.key >= 0 && e.key < r.keys)
                out[registerOf(r, e.op, e.key)] += r.counts ? (e.amount < 0 ? -1 : 1) * countUnit(r.bank) : e.amount;
    return out;
}

// Walks every block the table spans, all four operations for ordered rules, then sorts and removes
// duplicates, so a register written by two rules is listed once.
std::vector<RegisterRef> mappedRegisters()
{
    std::vector<RegisterRef> out;
    for (const CounterRule &r : Map)
        for (int op = 0; op < (r.order == NoOperation ? 1 : OperationCount); ++op)
            for (int key = 0; key < r.keys; ++key)
                out.push_back({r.bank, r.base + op * r.perOperation + key});
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The first rule in table order whose block holds the register decides, and a register no rule
// covers is not the shift's, so it survives a Z report. The span runs from the first operation's
// first key to the last operation's last key. The offset % perOperation test skips the gap between
// one operation's keys and the next. For example, cash 4149 is offset 53 from FnPayment (53 % 33 =
// 20, past its 16 keys) but offset 37 from FnTax at 4112 (37 % 33 = 4), so it belongs to the
// shift.
bool clearedByShift(RegisterRef reg)
{
    for (const CounterRule &r : Map) {
        if (r.bank != reg.bank)
            continue;
        const int span = r.order == NoOperation ? r.keys : (OperationCount - 1) * r.perOperation + r.keys;
        const int offset = reg.number - r.base;
        if (offset < 0 || offset >= span)
            continue;
        // The NoOperation test comes first because those rules have perOperation 0, and the modulo
        // would divide by zero.
        if (r.order == NoOperation || offset % r.perOperation < r.keys)
            return r.life == Shift;
    }
    return false;
}

// The range holds the lasting receipt totals from 4294 and the lasting cash in and out counts and
// sums up to 4358.
bool keptByDrive(RegisterRef r)
{
    return r.bank == Bank::Cash && r.number >= 4294 && r.number <= 4358;
}

// Every register the catalogue names is kept by the map or answered from the
// register's own counters; a register added to the names without a rule goes
// here with its reason.
std::span<const NotKept> registersNotKept() { return {}; }

// Tries three layouts in turn. First come the 33-register sign blocks from 4096, with keys 0-15
// for payment sums and 16-25 for tax rates. Next come the 13-register total blocks at 4231 (shift)
// and 4294 (lasting), whose last key is the receipt count. Last come the single cash in and out
// registers. Anything else, including keys 26-32 of a sign block, gets the reserve name with its
// number. For example, 4300 is offset 6 from 4294, so sign index 0 and key 6: the seventh total of
// sales, non-clearable.
QString extendedRegisterName(int number)
{
    const int offset = number - ExtendedFirst;
    if (offset >= 0 && offset < 33 * OperationCount) {
        const int sign = offset / 33;
        const int key = offset % 33;
        if (key < 16)
            return QStringLiteral("Сумма оплат типом %1 %2 в смене").arg(key + 1).arg(QString::fromUtf8(SignGenitive[sign]));
        if (key < 26)
            return QStringLiteral("%1 %2 в смене").arg(QString::fromUtf8(RateNames[key - 16]), QString::fromUtf8(SignGenitive[sign]));
    }
    for (const auto &[base, lasting] : {std::pair{4231, false}, std::pair{4294, true}}) {
        const int o = number - base;
        if (o < 0 || o >= 13 * OperationCount)
            continue;
        const QString sign = QString::fromUtf8(SignGenitive[o / 13]);
        const QString scope = lasting ? QStringLiteral("необнуляемый") : QStringLiteral("в смене");
        if (o % 13 == 12)
            return QStringLiteral("Количество чеков %1 %2").arg(sign, scope);
        return QStringLiteral("%1 чеков %2 %3").arg(QString::fromUtf8(TotalNames[o % 13]), sign, scope);
    }
    switch (number) {
    case 4291: return QStringLiteral("Количество внесений в смене");
    case 4292: return QStringLiteral("Количество выплат в смене");
    case 4293: return QStringLiteral("Количество аннулированных чеков в смене");
    case 4355: return QStringLiteral("Количество внесений необнуляемое");
    case 4356: return QStringLiteral("Сумма внесений необнуляемая");
    case 4357: return QStringLiteral("Количество выплат необнуляемое");
    case 4358: return QStringLiteral("Сумма выплат необнуляемая");
    default: break;
    }
    return QStringLiteral("Денежный регистр %1 (резерв)").arg(number);
}

// For a pair, only the low register is read, because the Closed and Cancelled rules keep the whole
// count there. For a stored 70000 (0x11170), the low register answers 0x1170 = 4464 and the high
// one answers 1. The high half is taken as signed 16 bits, and any other register answers its
// stored value cast to int.
int operationRegisterAnswer(int number, const RegisterReader &read)
{
    for (const auto &[low, high] : PairedRegisters) {
        if (number == low)
            return static_cast<int>(read({Bank::Operation, low}) & 0xFFFF);
        if (number == high)
            return static_cast<int>(static_cast<qint16>(static_cast<quint16>(read({Bank::Operation, low}) >> 16)));
    }
    return static_cast<int>(read({Bank::Operation, number}));
}

// Reads each figure at the address the table's rules write. Receipt sums and counts start at 116,
// and departments 0-63 and group taxes 76-99 are in receipt order; hours are at 120-143.
// nonClearable takes key 0 (the total) of each lasting 13-register block at 4294, so it follows
// calculation-sign order, not Operation order.
ShiftTotals shiftTotals(const RegisterReader &read)
{
    ShiftTotals t;
    const auto cash = [&](int n) { return read({Bank::Cash, n}); };
    const auto ops = [&](int n) { return read({Bank::Operation, n}); };
    for (int op = 0; op < OperationCount; ++op) {
        t.receiptSums[op] = cash(116 + op);
        // Counts come from the operation registers, where Receipt's counting rule adds one for
        // each receipt.
        t.receiptCounts[op] = ops(116 + op);
        t.nonClearable[op] = cash(4294 + 13 * op);
    }
    for (int i = 0; i < 16 * OperationCount; ++i)
        t.departments[i] = cash(i);
    for (int i = 0; i < 6 * OperationCount; ++i)
        t.groupTaxes[i] = cash(76 + i);
    for (int h = 0; h < 24; ++h) {
        t.hourSums[h] = cash(120 + h);
        t.hourCounts[h] = ops(120 + h);
    }
    t.drawer = cash(240);
    t.cashIn = cash(241);
    t.cashOut = cash(242);
    // The shift's count of receipts given up, from the Cancelled counting rule on operation
    // register 244.
    t.cancelled = ops(244);
    t.revenue = cash(245);
    return t;
}

} // namespace emu::model
