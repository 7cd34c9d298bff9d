/*
 * Models the fiscal receipt. An OpenReceipt collects positions, stornos and discounts or charges,
 * and each change returns 0 or a receipterror code, leaving the receipt as it was when it fails.
 * close() turns the open receipt into a ClosedReceipt: the receipt-level discount, charge and
 * rounding are spread over the lines to the kopeck, and taxes are worked out per group and per
 * rate. ClosedReceipt::events then lists the counter movements the receipt causes, and cashIn and
 * cashOut do the same for drawer deposits and withdrawals. The open receipt can be saved and
 * restored as JSON or as a versioned CBOR record, and integer helpers such as mulDiv, spread and
 * lineSum do the money arithmetic without overflowing 64 bits.
 */
#include "emulator/model/Receipt.h"

#include <QCborArray>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace emu::model {
namespace {

using namespace receipterror;

// Quantities are kept in millionths of a unit, so this is 1e13; prepare rejects any quantity above
// it.
constexpr qint64 MaxQuantity = qint64(10000000) * 1000000;   // ten million units

// True when each of the four group slots holds 0 (no group) or a group number from 1 to
// GroupCount; positions and adjustments use the same test.
bool validGroups(const std::array<int, 4> &groups)
{
    return std::all_of(groups.begin(), groups.end(), [](int g) { return g >= 0 && g <= GroupCount; });
}

// Money in JSON: doubles hold every amount up to 2^53 exactly.
QJsonValue money(Money m) { return static_cast<double>(m); }
// The double is truncated toward zero, and a missing or non-numeric value reads as 0.
Money money(const QJsonValue &v) { return static_cast<Money>(v.toDouble()); }

QJsonArray groupsJson(const std::array<int, 4> &g) { return {g[0], g[1], g[2], g[3]}; }
// Missing entries stay 0 and entries past the fourth are ignored, so a value that is not an array
// gives four empty slots.
std::array<int, 4> groupsOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    std::array<int, 4> g{};
    for (int i = 0; i < 4 && i < a.size(); ++i)
        g[i] = a[i].toInt();
    return g;
}

// Returns the first non-empty slot, or 0 when all four are empty; close() uses it to choose the
// rate and tax of a line that names only groups.
int firstGroup(const std::array<int, 4> &groups)
{
    for (int g : groups)
        if (g)
            return g;
    return 0;
}

// The same goods as far as a storno can tell.
bool sameGoods(const Position &a, const Position &b)
{
    // Name and quantity are not compared, so positions that differ only in those count as the same
    // goods; fromJson uses the same test to link legacy stornos.
    return a.department == b.department && a.price == b.price && a.groups == b.groups && a.rate == b.rate;
}

// a x b / c rounded half up.
quint64 roundedQuotient(quint64 a, quint64 b, quint64 c)
{
    quint64 rem = 0;
    const quint64 q = mulDiv(a, b, c, rem);
    // rem >= c - rem is 2·rem >= c written so it cannot overflow: 7 × 1 / 2 gives q 3 and rem 1,
    // and 1 >= 1, so the result is 4.
    return rem >= c - rem ? q + 1 : q;
}

} // namespace

// Groups 1 to GroupCount index the table, so group 1 is Vat20 and group 6 is NoVat; any other
// number, 0 included, gives NoRate.
TaxRate rateOfGroup(int group)
{
    static constexpr TaxRate Rates[GroupCount] = {Vat20, Vat10, Vat20of120, Vat10of110, Vat0, NoVat};
    return group >= 1 && group <= GroupCount ? Rates[group - 1] : NoRate;
}

// The rate in hundredths of a percent, so 20% is 2000. The "of 120" forms give the same figure
// because includedTaxAt already divides by 100% plus the rate. Every rate not listed, Vat0 and
// NoVat among them, gives 0, which the rest of the file reads as a rate that carries no tax.
int hundredthsOf(TaxRate rate)
{
    switch (rate) {
    case Vat20:
    case Vat20of120: return 2000;
    case Vat10:
    case Vat10of110: return 1000;
    case Vat5:
    case Vat5of105: return 500;
    case Vat7:
    case Vat7of107: return 700;
    default: return 0;
    }
}

namespace {
// Indexed by TaxRate value, with entry 0 for NoRate; vatRateCode and rateOfVatCode translate in
// both directions through this one table.
constexpr int VatCodes[RateCount + 1] = {0, 1, 2, 5, 6, 3, 4, 7, 8, 9, 10};
} // namespace

// A value outside the table gives 0, the same code as NoRate.
int vatRateCode(TaxRate rate) { return rate >= NoRate && rate <= RateCount ? VatCodes[rate] : 0; }

// A linear search that skips index 0, so code 0 or a code not in the table gives NoRate.
TaxRate rateOfVatCode(int code)
{
    for (int r = 1; r <= RateCount; ++r)
        if (VatCodes[r] == code)
            return static_cast<TaxRate>(r);
    return NoRate;
}

// Returns a·b/c truncated and puts the remainder in rem; c must not be zero. When the product fits
// in 64 bits, plain division is used.
quint64 mulDiv(quint64 a, quint64 b, quint64 c, quint64 &rem)
{
    // The 128-bit product from 32-bit halves, then long division by c one
    // bit at a time where the product passes 64 bits.
    const quint64 aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const quint64 ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    // Collects the middle 32-bit column together with the carry from ll; its upper half carries on
    // into hi.
    const quint64 mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    const quint64 lo = (ll & 0xFFFFFFFFu) | (mid << 32);
    const quint64 hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    if (hi == 0) {
        rem = lo % c;
        return lo / c;
    }
    quint64 q = 0, r = 0;
    for (int bit = 127; bit >= 0; --bit) {
        // If the top bit of r is set, the shifted remainder is at least 2^64 and so larger than c;
        // subtracting c with wrapping arithmetic still leaves the true remainder below c.
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1u);
        if (carry || r >= c) {
            r -= c;
            if (bit < 64)
                q |= quint64(1) << bit;
        }
    }
    rem = r;
    return q;
}

Money roundToKopecks(qint64 v)
{
    // Rounds to the nearest multiple of Kopeck with halves away from zero: k·Kopeck + Kopeck/2
    // goes to (k+1)·Kopeck, and its negative goes to -(k+1)·Kopeck.
    return v >= 0 ? (v + Kopeck / 2) / Kopeck * Kopeck : -((-v + Kopeck / 2) / Kopeck * Kopeck);
}

// The tax already contained in an amount at a rate of h hundredths of a percent: 120.00 at 2000
// gives 120.00 × 2000 / 12000 = 20.00. A rate of zero or less, or a zero amount, gives 0.
Money includedTaxAt(Money amount, int hundredths)
{
    if (hundredths <= 0 || amount == 0)
        return 0;
    // amount x h / (10000 + h) in kopecks, rounded half away from zero.
    const quint64 magnitude = static_cast<quint64>(amount < 0 ? -amount : amount);
    // The divisor carries an extra Kopeck factor, so the quotient is a count of whole kopecks,
    // rounded only once, and it is scaled back below.
    const auto kopecks = static_cast<Money>(roundedQuotient(magnitude, static_cast<quint64>(hundredths),
                                                            static_cast<quint64>(10000 + hundredths) * Kopeck));
    return (amount < 0 ? -kopecks : kopecks) * Kopeck;
}

Money includedTax(Money amount, TaxRate rate) { return includedTaxAt(amount, hundredthsOf(rate)); }

// Price (in ten-thousandths) times quantity (in millionths), rounded half up to the kopeck. For
// example, 12.3456 × 1.5 gives 185184000000 / 1e8 = 1851.84, so 1852 kopecks, or 18.52. Negative
// inputs and results above MaxAmount give nullopt, which prepare reports as MultiplyOverflow.
std::optional<Money> lineSum(Money price, qint64 quantity)
{
    if (price < 0 || quantity < 0)
        return std::nullopt;
    // Ten-thousandths times millionths: 1e-10 of a rouble; a kopeck is 1e8 of them.
    const quint64 kopecks = roundedQuotient(static_cast<quint64>(price), static_cast<quint64>(quantity), 100000000u);
    // The check is made in kopecks, before the multiplication that scales the result back.
    if (kopecks > static_cast<quint64>(MaxAmount / Kopeck))
        return std::nullopt;
    return static_cast<Money>(kopecks) * Kopeck;
}

// Converts a quantity to millionths, rounded half away from zero to 'decimals' places, with
// decimals clamped to 0..6. For example, 2.5 with 0 decimals uses unit 1000000, 2.5 rounds to 3,
// and the result is 3000000. Non-finite values and magnitudes above 1e12 give -1.
qint64 quantityFromDouble(double q, int decimals)
{
    if (!std::isfinite(q) || std::fabs(q) > 1e12)
        return -1;
    const qint64 unit = static_cast<qint64>(std::llround(std::pow(10.0, 6 - std::clamp(decimals, 0, 6))));
    return std::llround(q * 1e6 / static_cast<double>(unit)) * unit;
}

QString quantityText(qint64 millionths)
{
    QString text = QString::number(static_cast<double>(millionths) / 1e6, 'f', 6);
    // Trims trailing zeros but keeps at least three decimals: 1500000 prints as 1.500000 and trims
    // to 1.500, while 1234567 stays 1.234567.
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 4)
        text.chop(1);
    return text;
}

// Splits amount into whole-kopeck shares in proportion to the weights by the largest-remainder
// method, so the shares add up to the amount's whole kopecks. For example, 1.00 over weights 1, 1,
// 1 gives 33 kopecks each with remainder 1, and the spare kopeck goes to the first: 0.34, 0.33,
// 0.33. Negative weights count as 0, and with no positive weight the whole amount goes to the
// first share.
std::vector<Money> spread(Money amount, const std::vector<Money> &weights)
{
    std::vector<Money> shares(weights.size(), 0);
    if (weights.empty() || amount == 0)
        return shares;
    Money total = 0;
    for (Money w : weights)
        total += std::max<Money>(0, w);
    if (total <= 0) {
        shares[0] = amount;
        return shares;
    }
    // Works on the magnitude in whole kopecks and drops any part below a kopeck; the sign is put
    // back in the last loop.
    const auto kopecks = static_cast<quint64>((amount < 0 ? -amount : amount) / Kopeck);
    std::vector<std::pair<quint64, std::size_t>> remainders;
    quint64 given = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        quint64 rem = 0;
        const quint64 share = mulDiv(kopecks, static_cast<quint64>(std::max<Money>(0, weights[i])), static_cast<quint64>(total), rem);
        shares[i] = static_cast<Money>(share);
        given += share;
        remainders.push_back({rem, i});
    }
    // The largest remainders take the kopecks left; the earlier position wins a tie.
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // At most one extra kopeck goes to each share, which is enough because each rounded-down share
    // lost less than one.
    for (std::size_t k = 0; given < kopecks && k < remainders.size(); ++k, ++given)
        shares[remainders[k].second] += 1;
    for (Money &s : shares)
        s *= amount < 0 ? -Kopeck : Kopeck;
    return shares;
}

// The sum of payment types 1 to 12; type 0 and types 13 to 15 appear separately among the totals
// in events().
Money ClosedReceipt::electronic() const
{
    return std::accumulate(payments.begin() + 1, payments.begin() + 13, Money(0));
}

// Lists the counter movements of a closed receipt, each tagged with the receipt's operation and
// keyed by department, group, rate, payment type or totals slot. Discounts, charges, groups,
// payments, taxes and totals are skipped when zero, but Receipt, Closed and Drawer events are
// always added.
std::vector<Occurrence> ClosedReceipt::events() const
{
    std::vector<Occurrence> e;
    const auto add = [&](Event ev, int key, Money amount) { e.push_back({ev, op, key, amount}); };
    for (const Position &p : positions) {
        // Department keys start at 0 (the department number minus one); a storno enters here as a
        // negative amount and again as a positive Storno event.
        add(Event::Department, p.department - 1, p.storno ? -p.sum : p.sum);
        if (p.storno)
            add(Event::Storno, 0, p.sum);
    }
    Money discounts = receiptDiscount;
    Money charges = receiptCharge;
    for (const Adjustment &a : adjustments)
        (a.charge ? charges : discounts) += a.storno ? -a.amount : a.amount;
    if (discounts)
        add(Event::Discount, 0, discounts);
    if (charges)
        add(Event::Charge, 0, charges);
    for (int g = 0; g < GroupCount; ++g)
        if (groupTurnover[g])
            add(Event::TaxGroup, g, groupTaxes[g]);
    for (int i = 0; i < 16; ++i) {
        // Payment type 0 is read through cash() rather than from payments[0].
        const Money paid = i == 0 ? cash() : payments[i];
        if (!paid)
            continue;
        // Only types 0 to 3 count as Payment events; all sixteen types count as FnPayment events.
        if (i < 4)
            add(Event::Payment, i, paid);
        add(Event::FnPayment, i, paid);
    }
    add(Event::Receipt, 0, total);
    add(Event::Closed, 0, total);
    // A rate that carries no tax (0%, none) counts its turnover instead.
    for (int r = 0; r < RateCount; ++r)
        if (const Money v = hundredthsOf(static_cast<TaxRate>(r + 1)) ? taxes[r] : turnover[r])
            add(Event::FnTax, r, v);
    // Twelve fixed slots whose index is the FnTotals key: total, cash, electronic, payment types
    // 13 to 15, then the tax or turnover of six rates.
    const Money figures[12] = {total,
                               cash(),
                               electronic(),
                               payments[13],
                               payments[14],
                               payments[15],
                               taxes[Vat20 - 1],
                               taxes[Vat10 - 1],
                               turnover[Vat0 - 1],
                               turnover[NoVat - 1],
                               taxes[Vat20of120 - 1],
                               taxes[Vat10of110 - 1]};
    for (int k = 0; k < 12; ++k)
        if (figures[k])
            add(Event::FnTotals, k, figures[k]);
    // A sale and a purchase return bring cash into the drawer; the other operations take it out,
    // so the drawer moves by minus the cash.
    const bool cashComesIn = op == Operation::Sale || op == Operation::ReturnBuy;
    add(Event::Drawer, 0, cashComesIn ? cash() : -cash());
    if (op == Operation::Sale || op == Operation::ReturnSale)
        add(Event::Revenue, 0, op == Operation::Sale ? total : -total);
    // Key 0 collects sales and key 1 purchases; returns do not touch this counter.
    if (op == Operation::Sale || op == Operation::Buy)
        add(Event::NonClearable, op == Operation::Sale ? 0 : 1, total);
    return e;
}

// Positions count with stornos negative, then net discounts are subtracted and net charges added;
// the receipt-level discount, charge and rounding are applied only in close().
Money OpenReceipt::subtotal() const
{
    Money s = 0;
    for (const Position &p : m_positions)
        s += p.storno ? -p.sum : p.sum;
    return s - netAdjustments(false) + netAdjustments(true);
}

// Works out what stornos and adjustments leave of one position: its quantity and sum less every
// storno aimed at it, and 'adjusted', that remaining sum after the position's own discounts and
// charges. An index out of range gives a default Left.
OpenReceipt::Left OpenReceipt::left(int position) const
{
    Left out;
    if (position < 0 || position >= static_cast<int>(m_positions.size()))
        return out;
    const Position &p = m_positions[static_cast<std::size_t>(position)];
    out.quantity = p.quantity;
    out.sum = p.sum;
    for (const Position &s : m_positions)
        if (s.storno && s.target == position) {
            out.quantity -= s.quantity;
            out.sum -= s.sum;
        }
    out.adjusted = out.sum;
    for (const Adjustment &a : m_adjustments)
        if (a.target == position)
            out.adjusted += (a.charge == a.storno ? -1 : 1) * a.amount;
    return out;
}

// The net of one kind of adjustment over the whole receipt, with each adjustment taken back
// subtracting.
Money OpenReceipt::netAdjustments(bool charge) const
{
    Money s = 0;
    for (const Adjustment &a : m_adjustments)
        if (a.charge == charge)
            s += a.storno ? -a.amount : a.amount;
    return s;
}

// Opens a receipt for op, or accepts the one already open if its operation matches; a receipt of
// another type gives WrongReceiptType. Opening needs an open shift and first clears all earlier
// state, so callers must set further fields only after this call.
int OpenReceipt::begin(Operation op, bool shiftOpen)
{
    if (m_open)
        return m_op == op ? 0 : WrongReceiptType;
    if (!shiftOpen)
        return ShiftClosed;
    *this = OpenReceipt();
    m_open = true;
    m_op = op;
    return 0;
}

// Unlike begin, an explicit open fails on any receipt already open. The correction flag is set
// after begin because begin resets the receipt.
int OpenReceipt::open(Operation op, bool shiftOpen, bool correction)
{
    if (m_open)
        return ReceiptOpen;
    if (const int rc = begin(op, shiftOpen))
        return rc;
    m_correction = correction;
    return 0;
}

// Checks a position's inputs and works out its sum. The register keeps
// prices and sums in kopecks, so a price or a given sum is taken to the kopeck.
int OpenReceipt::prepare(Position &p) const
{
    if (p.price < 0 || p.price > MaxAmount)
        return PriceRange;
    p.price = roundToKopecks(p.price);
    if (p.quantity <= 0 || p.quantity > MaxQuantity)
        return QuantityRange;
    if (p.department < 1 || p.department > 16)
        return DepartmentRange;
    if (!validGroups(p.groups) || p.rate < NoRate || p.rate > RateCount
        || (p.givenSum && (*p.givenSum < 0 || *p.givenSum > MaxAmount)))
        return BadParameter;
    // Positions and adjustments count together against MaxOperations.
    if (m_positions.size() + m_adjustments.size() >= MaxOperations)
        return OperationLimit;
    if (p.givenSum)
        p.givenSum = roundToKopecks(*p.givenSum);
    // A fraction of an item: a proper fraction, its sum that part of the whole.
    const bool fraction = p.numerator != 0 || p.denominator != 0;
    // A numerator and denominator both 0 mean a whole item; otherwise 1 ≤ numerator ≤ denominator
    // must hold.
    if (fraction && (p.numerator < 1 || p.denominator < 1 || p.numerator > p.denominator))
        return QuantityRange;
    std::optional<Money> sum = p.givenSum ? p.givenSum : lineSum(p.price, p.quantity);
    // A given sum takes precedence over the fraction. Otherwise the line sum is scaled by
    // numerator/denominator, rounded half up by the remainder and then to the kopeck, so 10.00 at
    // 1/3 gives 3.33.
    if (sum && fraction && !p.givenSum) {
        quint64 rem = 0;
        const auto part = static_cast<Money>(mulDiv(static_cast<quint64>(*sum), static_cast<quint64>(p.numerator),
                                                    static_cast<quint64>(p.denominator), rem));
        sum = roundToKopecks(part + (2 * rem >= static_cast<quint64>(p.denominator) ? 1 : 0));
    }
    if (!sum)
        return MultiplyOverflow;
    p.sum = *sum;
    // A tax given with a position is no more than its sum, and a rate that
    // carries no tax takes none.
    if (p.tax) {
        p.tax = roundToKopecks(*p.tax);
        // A tax of 0 is accepted at any rate, NoRate included.
        if (*p.tax < 0 || *p.tax > p.sum || (*p.tax > 0 && hundredthsOf(static_cast<TaxRate>(p.rate)) == 0))
            return DriveBadParameter;
    }
    return 0;
}

// Registers a position and opens the receipt through begin if none is open. Every check runs
// before begin, so a rejected position never opens a receipt. The storno flag and target are
// reset, so a storno cannot be registered through this call.
int OpenReceipt::add(Operation op, Position p, bool shiftOpen)
{
    if (m_open && m_op != op)
        return WrongReceiptType;
    if (const int rc = prepare(p))
        return rc;
    // The new sum may not push the current subtotal past MaxAmount.
    if (subtotal() + p.sum > MaxAmount)
        return TotalOverflow;
    if (const int rc = begin(op, shiftOpen))
        return rc;
    p.storno = false;
    p.target = -1;
    m_positions.push_back(std::move(p));
    return 0;
}

// Takes back part or all of an earlier position of the same goods, choosing the newest match that
// still holds enough quantity; when nothing matches it gives DepartmentShort. It needs an open
// receipt and never opens one.
int OpenReceipt::storno(Position p)
{
    if (!m_open)
        return ReceiptClosed;
    if (const int rc = prepare(p))
        return rc;
    // The newest position of the same goods that still holds the quantity.
    for (int i = static_cast<int>(m_positions.size()) - 1; i >= 0; --i) {
        const Position &target = m_positions[static_cast<std::size_t>(i)];
        if (target.storno || !sameGoods(target, p))
            continue;
        const Left l = left(i);
        if (l.quantity < p.quantity)
            continue;
        // Taking all that is left takes its whole sum, so no kopeck of
        // rounding stays behind.
        const Money sum = l.quantity == p.quantity ? l.sum : p.sum;
        // A partial storno uses its own computed sum, which may not exceed what is left of the
        // position.
        if (sum > l.sum)
            continue;
        // A position's own discounts and charges are taken back before the
        // position itself.
        if (l.adjusted - sum < 0 || (l.quantity == p.quantity && l.adjusted != l.sum))
            return NegativeTotal;
        p.sum = sum;
        p.storno = true;
        p.target = i;
        m_positions.push_back(std::move(p));
        return 0;
    }
    return DepartmentShort;
}

// Adds a discount or charge, or takes one back, always on the last position that still has
// quantity left; it needs an open receipt.
int OpenReceipt::adjust(Adjustment a)
{
    if (!m_open)
        return ReceiptClosed;
    if (a.amount <= 0 || a.amount > MaxAmount || !validGroups(a.groups))
        return BadParameter;
    a.amount = roundToKopecks(a.amount);
    // An amount below half a kopeck rounds to 0 and is rejected in the same way as a non-positive
    // one.
    if (a.amount == 0)
        return BadParameter;
    if (m_positions.size() + m_adjustments.size() >= MaxOperations)
        return OperationLimit;
    // The position registered last that still holds something.
    int target = -1;
    for (int i = static_cast<int>(m_positions.size()) - 1; i >= 0 && target < 0; --i)
        if (!m_positions[static_cast<std::size_t>(i)].storno && left(i).quantity > 0)
            target = i;
    if (target < 0)
        return NothingSold;
    Money net = 0;   // the position's discounts (or charges) so far
    for (const Adjustment &b : m_adjustments)
        if (b.target == target && b.charge == a.charge)
            net += b.storno ? -b.amount : b.amount;
    // Taking an adjustment back cannot exceed the net amount of that kind given so far on the same
    // position.
    if (a.storno && a.amount > net)
        return a.charge ? NegativeCharge : NegativeDiscount;
    const bool lowers = a.charge == a.storno;   // a discount, or a charge taken back
    // A lowering adjustment is capped by the position's adjusted sum so that sum never goes
    // negative; a raising one is capped by the receipt's MaxAmount.
    if (lowers && a.amount > left(target).adjusted)
        return a.charge ? NegativeTotal : DiscountOverTotal;
    if (!lowers && subtotal() + a.amount > MaxAmount)
        return TotalOverflow;
    a.target = target;
    m_adjustments.push_back(std::move(a));
    return 0;
}

// Checks the closing, spreads the receipt-level discount, charge and rounding over the lines, and
// works out taxes and change into a ClosedReceipt. Every error returns before out or this receipt
// changes; on success the receipt is reset to closed.
int OpenReceipt::close(const Closing &closing, const TaxTable &table, Money drawer, ClosedReceipt &out)
{
    if (!m_open)
        return ReceiptClosed;
    // Written as a negated range so that a NaN percent is rejected too.
    if (!(closing.discountPercent >= 0 && closing.discountPercent < 100))
        return DiscountRange;
    std::array<Money, 16> payments{};
    for (std::size_t i = 0; i < payments.size(); ++i) {
        if (closing.payments[i] < 0 || closing.payments[i] > MaxAmount)
            return BadParameter;
        payments[i] = roundToKopecks(closing.payments[i]);
    }
    if (closing.absoluteDiscount < 0 || closing.absoluteDiscount > MaxAmount || closing.absoluteCharge < 0
        || closing.absoluteCharge > MaxAmount)
        return BadParameter;

    // Each position as its storno, discounts and charges left it.
    ClosedReceipt r;
    r.correction = m_correction;
    std::vector<Money> weights;
    for (int i = 0; i < static_cast<int>(m_positions.size()); ++i) {
        if (m_positions[static_cast<std::size_t>(i)].storno)
            continue;
        const Left l = left(i);
        if (l.quantity <= 0)
            continue;
        // The lines are the non-storno positions with quantity left, weighted by their adjusted
        // sums for the spread below.
        r.lines.push_back({i, l.quantity, l.adjusted});
        weights.push_back(l.adjusted);
    }
    if (r.lines.empty())
        return NothingSold;
    const Money subtotalBefore = subtotal();
    // The percent applies to the subtotal before discount, is rounded to the kopeck, and is added
    // to the absolute discount.
    const Money receiptDiscount = roundToKopecks(std::llround(static_cast<double>(subtotalBefore) * closing.discountPercent / 100))
        + roundToKopecks(closing.absoluteDiscount);
    const Money receiptCharge = roundToKopecks(closing.absoluteCharge);
    if (receiptDiscount > subtotalBefore)
        return DiscountOverTotal;
    if (subtotalBefore - receiptDiscount + receiptCharge > MaxAmount)
        return TotalOverflow;
    const Money rounding = roundToKopecks(closing.rounding);
    // The rounding stays below one rouble and cannot exceed the amount it rounds down.
    if (rounding < 0 || rounding >= Rouble || rounding > subtotalBefore - receiptDiscount + receiptCharge)
        return BadParameter;
    const Money total = subtotalBefore - receiptDiscount + receiptCharge - rounding;
    const Money nonCash = std::accumulate(payments.begin() + 1, payments.end(), Money(0));
    // Non-cash payments may not exceed the total, so any change comes only from cash; cash and
    // non-cash together must cover the total.
    if (nonCash > total)
        return NonCashOverTotal;
    if (payments[0] + nonCash < total)
        return PaymentsShort;

    // The receipt's discount, charge and rounding spread over its positions.
    const std::vector<Money> shares = spread(receiptCharge - receiptDiscount - rounding, weights);
    for (std::size_t k = 0; k < r.lines.size(); ++k)
        r.lines[k].sum += shares[k];

    // Taxes from the final sums: a drive rate as its code says, an old group
    // at the rate the tax table holds for it.
    std::array<Money, RateCount> fixedTax{}, freeTurnover{};
    const auto givenTax = [&](const ReceiptLine &line) { return m_positions[static_cast<std::size_t>(line.position)].tax; };
    for (ReceiptLine &line : r.lines) {
        const Position &p = m_positions[static_cast<std::size_t>(line.position)];
        for (std::size_t k = 0; k < p.groups.size(); ++k)
            if (const int g = p.groups[k]; g >= 1 && g <= GroupCount) {
                // Each slot's group tax uses the rate the table holds for that group, and the
                // group counters collect the line sum for every group the position names.
                line.groupTaxes[k] = includedTaxAt(line.sum, table.hundredths[static_cast<std::size_t>(g - 1)]);
                r.groupTurnover[g - 1] += line.sum;
                r.groupTaxes[g - 1] += line.groupTaxes[k];
            }
        const int group = firstGroup(p.groups);
        // An explicit rate takes precedence; otherwise the line takes the table's rate for its
        // first group, and a line with neither carries no rate tax.
        line.rate = p.rate != NoRate ? p.rate : group ? table.rates[static_cast<std::size_t>(group - 1)] : NoRate;
        if (line.rate == NoRate)
            continue;
        r.turnover[line.rate - 1] += line.sum;
        if (p.tax) {
            // Checked again because the receipt discount may have cut the line below the tax that
            // prepare accepted.
            if (*p.tax > line.sum)
                return DriveBadParameter;
            line.tax = *p.tax;
            fixedTax[line.rate - 1] += line.tax;
        } else {
            // Without a tax of its own, the line's tax comes from its explicit rate, or otherwise
            // is the group tax of the slot that holds the first group.
            line.tax = p.rate != NoRate ? includedTax(line.sum, static_cast<TaxRate>(line.rate))
                                        : line.groupTaxes[static_cast<std::size_t>(std::find(p.groups.begin(), p.groups.end(), group) - p.groups.begin())];
            freeTurnover[line.rate - 1] += line.sum;
        }
    }
    // A receipt's tax given at the close is the tax of its rate: the
    // positions without a tax of their own share what the others leave.
    for (int i = 0; i < RateCount; ++i) {
        const Money given = roundToKopecks(closing.taxes[static_cast<std::size_t>(i)]);
        if (given == 0)
            continue;
        const Money rest = given - fixedTax[static_cast<std::size_t>(i)];
        // The remainder must fit within the turnover of lines without their own tax, and a rate
        // that carries no tax may only match its fixed taxes exactly.
        if (given < 0 || rest < 0 || rest > freeTurnover[static_cast<std::size_t>(i)]
            || (rest > 0 && hundredthsOf(static_cast<TaxRate>(i + 1)) == 0))
            return DriveBadParameter;
        // The lines of this rate without their own tax; their computed taxes are replaced by
        // shares of the remainder in proportion to their sums.
        const auto shares = [&](const ReceiptLine &line) { return line.rate == i + 1 && !givenTax(line); };
        std::vector<Money> free;
        for (const ReceiptLine &line : r.lines)
            free.push_back(shares(line) ? line.sum : 0);
        const std::vector<Money> taxShares = spread(rest, free);
        for (std::size_t k = 0; k < r.lines.size(); ++k)
            if (shares(r.lines[k]))
                r.lines[k].tax = taxShares[k];
    }
    // Rate totals are summed only now, after any tax given at closing has replaced the line taxes.
    for (const ReceiptLine &line : r.lines)
        if (line.rate != NoRate)
            r.taxes[static_cast<std::size_t>(line.rate - 1)] += line.tax;

    r.op = m_op;
    r.positions = m_positions;
    r.adjustments = m_adjustments;
    r.subtotal = subtotalBefore;
    r.receiptDiscount = receiptDiscount;
    r.receiptCharge = receiptCharge;
    r.rounding = rounding;
    r.total = total;
    r.payments = payments;
    // The change is whatever was tendered beyond the total.
    r.change = payments[0] + nonCash - total;
    r.taxSystem = closing.taxSystem;
    r.text = closing.text;
    const bool cashGoesOut = m_op == Operation::Buy || m_op == Operation::ReturnSale;
    // Runs on the built receipt through cash(), but still before out or this receipt changes.
    if (cashGoesOut && r.cash() > drawer)
        return NoCashInDrawer;

    out = std::move(r);
    *this = OpenReceipt();
    return 0;
}

// Saves the open receipt as JSON. Money and quantities go out as doubles, which hold quantities up
// to MaxQuantity (1e13) exactly, well below 2^53. Tax, fraction and mark are written only when
// set.
QJsonObject OpenReceipt::toJson() const
{
    QJsonArray positions;
    for (const Position &p : m_positions) {
        QJsonObject o{{"name", p.name},          {"price", money(p.price)},   {"quantity", money(p.quantity)},
                      {"sum", money(p.sum)},     {"department", p.department}, {"groups", groupsJson(p.groups)},
                      {"rate", p.rate},          {"paymentMethod", p.paymentMethod}, {"itemType", p.itemType},
                      {"measure", p.measure},    {"storno", p.storno},         {"tagsBefore", p.tagsBefore},
                      {"wareCode", p.wareCode},  {"exciseCode", p.exciseCode}, {"barcode", p.barcode},
                      {"target", p.target}};
        if (p.tax)
            o.insert(QStringLiteral("tax"), money(*p.tax));
        // The fraction is written only when the denominator is non-zero; fromJson otherwise reads
        // both parts as 0.
        if (p.denominator) {
            o.insert(QStringLiteral("numerator"), money(p.numerator));
            o.insert(QStringLiteral("denominator"), money(p.denominator));
        }
        if (p.mark)
            o.insert(QStringLiteral("mark"), p.mark->toJson());
        positions.append(o);
    }
    QJsonArray adjustments;
    for (const Adjustment &a : m_adjustments)
        adjustments.append(QJsonObject{{"charge", a.charge}, {"storno", a.storno}, {"amount", money(a.amount)},
                                       {"groups", groupsJson(a.groups)}, {"text", a.text}, {"target", a.target}});
    return {{"open", m_open},           {"operation", static_cast<int>(m_op)}, {"correction", m_correction},
            {"positions", positions}, {"adjustments", adjustments}};
}

// Restores a receipt saved by toJson. A closed receipt or an unknown operation gives an empty
// closed receipt without reading positions. Missing fields take defaults: department 1,
// paymentMethod 4, itemType 1, target -1.
OpenReceipt OpenReceipt::fromJson(const QJsonObject &o)
{
    OpenReceipt r;
    const int op = o.value(QStringLiteral("operation")).toInt();
    r.m_open = o.value(QStringLiteral("open")).toBool() && op >= 0 && op < OperationCount;
    if (!r.m_open)
        return r;
    r.m_op = static_cast<Operation>(op);
    r.m_correction = o.value(QStringLiteral("correction")).toBool();
    for (const QJsonValue &v : o.value(QStringLiteral("positions")).toArray()) {
        const QJsonObject p = v.toObject();
        Position pos;
        pos.name = p.value(QStringLiteral("name")).toString();
        pos.price = money(p.value(QStringLiteral("price")));
        pos.quantity = money(p.value(QStringLiteral("quantity")));
        pos.sum = money(p.value(QStringLiteral("sum")));
        pos.department = p.value(QStringLiteral("department")).toInt(1);
        pos.groups = groupsOf(p.value(QStringLiteral("groups")));
        pos.rate = p.value(QStringLiteral("rate")).toInt();
        if (p.contains(QStringLiteral("tax")))
            pos.tax = money(p.value(QStringLiteral("tax")));
        pos.paymentMethod = p.value(QStringLiteral("paymentMethod")).toInt(4);
        pos.itemType = p.value(QStringLiteral("itemType")).toInt(1);
        pos.measure = p.value(QStringLiteral("measure")).toInt();
        pos.storno = p.value(QStringLiteral("storno")).toBool();
        pos.tagsBefore = p.value(QStringLiteral("tagsBefore")).toInt();
        pos.wareCode = p.value(QStringLiteral("wareCode")).toInt();
        pos.exciseCode = p.value(QStringLiteral("exciseCode")).toInt();
        pos.barcode = p.value(QStringLiteral("barcode")).toString();
        pos.target = p.value(QStringLiteral("target")).toInt(-1);
        pos.numerator = money(p.value(QStringLiteral("numerator")));
        pos.denominator = money(p.value(QStringLiteral("denominator")));
        if (p.contains(QStringLiteral("mark")))
            pos.mark = MarkedCode::fromJson(p.value(QStringLiteral("mark")).toObject());
        r.m_positions.push_back(pos);
    }
    // A receipt kept by an older version names no position its storno and
    // adjustments change: the newest one of the same goods, and the last one.
    const int count = static_cast<int>(r.m_positions.size());
    // Each storno without a target gets the nearest earlier non-storno position of the same goods;
    // the inner loop stops at the first match because setting target ends its condition.
    for (int i = 0; i < count; ++i) {
        Position &s = r.m_positions[static_cast<std::size_t>(i)];
        for (int j = i - 1; s.storno && s.target < 0 && j >= 0; --j)
            if (!r.m_positions[static_cast<std::size_t>(j)].storno && sameGoods(r.m_positions[static_cast<std::size_t>(j)], s))
                s.target = j;
    }
    int last = -1;
    for (int i = 0; i < count; ++i)
        if (!r.m_positions[static_cast<std::size_t>(i)].storno)
            last = i;
    // An adjustment without a target takes 'last', the last non-storno position, or -1 when there
    // is none.
    for (const QJsonValue &v : o.value(QStringLiteral("adjustments")).toArray()) {
        const QJsonObject a = v.toObject();
        r.m_adjustments.push_back({a.value(QStringLiteral("charge")).toBool(), a.value(QStringLiteral("storno")).toBool(),
                                   money(a.value(QStringLiteral("amount"))), groupsOf(a.value(QStringLiteral("groups"))),
                                   a.value(QStringLiteral("text")).toString(), a.value(QStringLiteral("target")).toInt(last)});
    }
    return r;
}

namespace {

// The record's layout; a later layout gets a new number and this one is
// still read.
constexpr int RecordLayout = 1;
// Field counts of one position and one adjustment; toRecord opens arrays of exactly these lengths
// and fromRecord rejects any other length, so a new field changes both.
constexpr qsizetype PositionFields = 23;
constexpr qsizetype AdjustmentFields = 9;

void writeGroups(QCborStreamWriter &w, const std::array<int, 4> &g)
{
    for (int v : g)
        w.append(v);
}

std::array<int, 4> groupsAt(const QCborArray &a, qsizetype first)
{
    return {int(a.at(first).toInteger()), int(a.at(first + 1).toInteger()), int(a.at(first + 2).toInteger()),
            int(a.at(first + 3).toInteger())};
}

} // namespace

// Writes a CBOR array of six items: layout number, open flag, operation, correction flag, the
// positions and the adjustments. Each position and adjustment is a fixed-length array in the order
// written below, with null for a missing tax or mark; the marked code is stored through its JSON
// form.
QByteArray OpenReceipt::toRecord() const
{
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(6);
    w.append(RecordLayout);
    w.append(m_open);
    w.append(static_cast<int>(m_op));
    w.append(m_correction);
    w.startArray(static_cast<quint64>(m_positions.size()));
    for (const Position &p : m_positions) {
        w.startArray(PositionFields);
        w.append(p.name);
        w.append(p.price);
        w.append(p.quantity);
        w.append(p.sum);
        w.append(p.department);
        writeGroups(w, p.groups);
        w.append(p.rate);
        // Null marks a missing tax; fromRecord reads a tax only from an integer in this slot.
        p.tax ? w.append(*p.tax) : w.appendNull();
        w.append(p.paymentMethod);
        w.append(p.itemType);
        w.append(p.measure);
        w.append(p.storno);
        w.append(p.tagsBefore);
        w.append(p.wareCode);
        w.append(p.exciseCode);
        w.append(p.barcode);
        w.append(p.target);
        w.append(p.numerator);
        w.append(p.denominator);
        if (p.mark)
            QCborValue::fromJsonValue(p.mark->toJson()).toCbor(w);
        else
            w.appendNull();
        w.endArray();
    }
    w.endArray();
    w.startArray(static_cast<quint64>(m_adjustments.size()));
    for (const Adjustment &a : m_adjustments) {
        w.startArray(AdjustmentFields);
        w.append(a.charge);
        w.append(a.storno);
        w.append(a.amount);
        writeGroups(w, a.groups);
        w.append(a.text);
        w.append(a.target);
        w.endArray();
    }
    w.endArray();
    w.endArray();
    return out;
}

// Reads a record written by toRecord. A parse error, a wrong top-level length or another layout
// number gives nullopt, as does any position or adjustment array of the wrong length. A closed
// receipt or an unknown operation gives an empty closed receipt rather than nullopt. Unlike
// fromJson, it fills in no missing targets.
std::optional<OpenReceipt> OpenReceipt::fromRecord(const QByteArray &record)
{
    QCborParserError err;
    const QCborArray fields = QCborValue::fromCbor(record, &err).toArray();
    if (err.error != QCborError::NoError || fields.size() != 6 || fields.at(0).toInteger() != RecordLayout)
        return std::nullopt;
    OpenReceipt r;
    // A missing or non-integer operation reads as -1, and the receipt is then treated as closed.
    const qint64 op = fields.at(2).toInteger(-1);
    r.m_open = fields.at(1).toBool() && op >= 0 && op < OperationCount;
    if (!r.m_open)
        return r;
    r.m_op = static_cast<Operation>(op);
    r.m_correction = fields.at(3).toBool();
    for (const QCborValue &v : fields.at(4).toArray()) {
        const QCborArray f = v.toArray();
        if (f.size() != PositionFields)
            return std::nullopt;
        Position p;
        p.name = f.at(0).toString();
        p.price = f.at(1).toInteger();
        p.quantity = f.at(2).toInteger();
        p.sum = f.at(3).toInteger();
        p.department = int(f.at(4).toInteger());
        p.groups = groupsAt(f, 5);
        p.rate = int(f.at(9).toInteger());
        if (f.at(10).isInteger())
            p.tax = f.at(10).toInteger();
        p.paymentMethod = int(f.at(11).toInteger());
        p.itemType = int(f.at(12).toInteger());
        p.measure = int(f.at(13).toInteger());
        p.storno = f.at(14).toBool();
        p.tagsBefore = int(f.at(15).toInteger());
        p.wareCode = int(f.at(16).toInteger());
        p.exciseCode = int(f.at(17).toInteger());
        p.barcode = f.at(18).toString();
        p.target = int(f.at(19).toInteger());
        p.numerator = f.at(20).toInteger();
        p.denominator = f.at(21).toInteger();
        // The mark is read only from a map, through the same JSON form that toRecord wrote.
        if (f.at(22).isMap())
            p.mark = MarkedCode::fromJson(f.at(22).toJsonValue().toObject());
        r.m_positions.push_back(std::move(p));
    }
    for (const QCborValue &v : fields.at(5).toArray()) {
        const QCborArray f = v.toArray();
        if (f.size() != AdjustmentFields)
            return std::nullopt;
        r.m_adjustments.push_back({f.at(0).toBool(), f.at(1).toBool(), f.at(2).toInteger(), groupsAt(f, 3),
                                   f.at(7).toString(), int(f.at(8).toInteger())});
    }
    return r;
}

// A deposit into the drawer between receipts, with amount in (0, MaxAmount]. On success, events is
// replaced by a CashIn event and a matching Drawer movement, both tagged Operation::Sale; on
// failure events is left unchanged.
int cashIn(Money amount, bool receiptOpen, std::vector<Occurrence> &events)
{
    if (receiptOpen)
        return ReceiptOpen;
    if (amount <= 0 || amount > MaxAmount)
        return BadParameter;
    events = {{Event::CashIn, Operation::Sale, 0, amount}, {Event::Drawer, Operation::Sale, 0, amount}};
    return 0;
}

// A withdrawal, also only between receipts, of no more than the drawer holds; its Drawer movement
// is negative, and events changes only on success.
int cashOut(Money amount, Money drawer, bool receiptOpen, std::vector<Occurrence> &events)
{
    if (receiptOpen)
        return ReceiptOpen;
    if (amount <= 0 || amount > MaxAmount)
        return BadParameter;
    if (amount > drawer)
        return NoCashInDrawer;
    events = {{Event::CashOut, Operation::Sale, 0, amount}, {Event::Drawer, Operation::Sale, 0, -amount}};
    return 0;
}

} // namespace emu::model
