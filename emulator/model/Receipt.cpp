#include "emulator/model/Receipt.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace emu::model {
namespace {

using namespace receipterror;

constexpr qint64 MaxQuantity = qint64(10000000) * 1000000;   // ten million units

bool validGroups(const std::array<int, 4> &groups)
{
    return std::all_of(groups.begin(), groups.end(), [](int g) { return g >= 0 && g <= GroupCount; });
}

int percentOf(TaxRate rate)
{
    switch (rate) {
    case Vat20:
    case Vat20of120: return 20;
    case Vat10:
    case Vat10of110: return 10;
    case Vat5:
    case Vat5of105: return 5;
    case Vat7:
    case Vat7of107: return 7;
    default: return 0;
    }
}

// Money in JSON: doubles hold every amount up to 2^53 exactly.
QJsonValue money(Money m) { return static_cast<double>(m); }
Money money(const QJsonValue &v) { return static_cast<Money>(v.toDouble()); }

QJsonArray groupsJson(const std::array<int, 4> &g) { return {g[0], g[1], g[2], g[3]}; }
std::array<int, 4> groupsOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    std::array<int, 4> g{};
    for (int i = 0; i < 4 && i < a.size(); ++i)
        g[i] = a[i].toInt();
    return g;
}

} // namespace

TaxRate rateOfGroup(int group)
{
    static constexpr TaxRate Rates[GroupCount] = {Vat20, Vat10, Vat20of120, Vat10of110, Vat0, NoVat};
    return group >= 1 && group <= GroupCount ? Rates[group - 1] : NoRate;
}

Money roundToKopecks(qint64 v)
{
    return v >= 0 ? (v + Kopeck / 2) / Kopeck * Kopeck : -((-v + Kopeck / 2) / Kopeck * Kopeck);
}

Money includedTax(Money amount, TaxRate rate)
{
    const int p = percentOf(rate);
    if (p == 0)
        return 0;
    // amount x p / (100 + p), rounded half away from zero to kopecks.
    const __int128 scaled = static_cast<__int128>(amount) * p;
    const __int128 kopecks = (scaled + (scaled >= 0 ? 1 : -1) * (100 + p) * Kopeck / 2) / ((100 + p) * Kopeck);
    return static_cast<Money>(kopecks) * Kopeck;
}

std::optional<Money> lineSum(Money price, qint64 quantity)
{
    // Ten-thousandths times millionths: 1e-10 of a rouble; a kopeck is 1e8 of them.
    const __int128 product = static_cast<__int128>(price) * quantity;
    const __int128 kopecks = (product + 50000000) / 100000000;
    const __int128 sum = kopecks * Kopeck;
    if (price < 0 || quantity < 0 || sum > MaxAmount)
        return std::nullopt;
    return static_cast<Money>(sum);
}

qint64 quantityFromDouble(double q)
{
    if (!std::isfinite(q) || std::fabs(q) > 1e12)
        return -1;
    return std::llround(q * 1e6);
}

Money ClosedReceipt::electronic() const
{
    return std::accumulate(payments.begin() + 1, payments.begin() + 13, Money(0));
}

std::vector<Occurrence> ClosedReceipt::events() const
{
    std::vector<Occurrence> e;
    const auto add = [&](Event ev, int key, Money amount) { e.push_back({ev, op, key, amount}); };
    for (const Position &p : positions) {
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
        const Money paid = i == 0 ? cash() : payments[i];
        if (!paid)
            continue;
        if (i < 4)
            add(Event::Payment, i, paid);
        add(Event::FnPayment, i, paid);
    }
    add(Event::Receipt, 0, total);
    add(Event::Closed, 0, total);
    for (int r = 0; r < RateCount; ++r)
        if (taxes[r])
            add(Event::FnTax, r, taxes[r]);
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
    const bool cashComesIn = op == Operation::Sale || op == Operation::ReturnBuy;
    add(Event::Drawer, 0, cashComesIn ? cash() : -cash());
    if (op == Operation::Sale || op == Operation::ReturnSale)
        add(Event::Revenue, 0, op == Operation::Sale ? total : -total);
    return e;
}

Money OpenReceipt::subtotal() const
{
    Money s = 0;
    for (const Position &p : m_positions)
        s += p.storno ? -p.sum : p.sum;
    return s - netAdjustments(false) + netAdjustments(true);
}

Money OpenReceipt::departmentSum(int department) const
{
    Money s = 0;
    for (const Position &p : m_positions)
        if (p.department == department)
            s += p.storno ? -p.sum : p.sum;
    return s;
}

Money OpenReceipt::netAdjustments(bool charge) const
{
    Money s = 0;
    for (const Adjustment &a : m_adjustments)
        if (a.charge == charge)
            s += a.storno ? -a.amount : a.amount;
    return s;
}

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

int OpenReceipt::open(Operation op, bool shiftOpen)
{
    if (m_open)
        return ReceiptOpen;
    return begin(op, shiftOpen);
}

// Checks a position's inputs and works out its sum and rate.
int OpenReceipt::prepare(Position &p) const
{
    if (p.price < 0 || p.price > MaxAmount)
        return PriceRange;
    if (p.quantity <= 0 || p.quantity > MaxQuantity)
        return QuantityRange;
    if (p.department < 1 || p.department > 16)
        return DepartmentRange;
    if (!validGroups(p.groups) || p.rate < NoRate || p.rate > RateCount
        || (p.givenSum && (*p.givenSum < 0 || *p.givenSum > MaxAmount)))
        return BadParameter;
    if (m_positions.size() + m_adjustments.size() >= MaxOperations)
        return OperationLimit;
    const std::optional<Money> sum = p.givenSum ? p.givenSum : lineSum(p.price, p.quantity);
    if (!sum)
        return MultiplyOverflow;
    p.sum = *sum;
    if (p.rate == NoRate)
        for (int g : p.groups)
            if (g) {
                p.rate = rateOfGroup(g);
                break;
            }
    return 0;
}

int OpenReceipt::add(Operation op, Position p, bool shiftOpen)
{
    if (m_open && m_op != op)
        return WrongReceiptType;
    if (const int rc = prepare(p))
        return rc;
    if (subtotal() + p.sum > MaxAmount)
        return TotalOverflow;
    if (const int rc = begin(op, shiftOpen))
        return rc;
    p.storno = false;
    m_positions.push_back(std::move(p));
    return 0;
}

int OpenReceipt::storno(Position p)
{
    if (!m_open)
        return ReceiptClosed;
    if (const int rc = prepare(p))
        return rc;
    if (p.sum > departmentSum(p.department))
        return DepartmentShort;
    if (p.sum > subtotal())
        return NegativeTotal;
    p.storno = true;
    m_positions.push_back(std::move(p));
    return 0;
}

int OpenReceipt::adjust(Adjustment a)
{
    if (!m_open)
        return ReceiptClosed;
    if (a.amount <= 0 || a.amount > MaxAmount || !validGroups(a.groups))
        return BadParameter;
    if (m_positions.size() + m_adjustments.size() >= MaxOperations)
        return OperationLimit;
    const Money total = subtotal();
    if (a.storno && a.amount > netAdjustments(a.charge))
        return a.charge ? NegativeCharge : NegativeDiscount;
    const bool lowers = a.charge == a.storno;   // a discount, or a charge taken back
    if (lowers && a.amount > total)
        return a.charge ? NegativeTotal : DiscountOverTotal;
    if (!lowers && total + a.amount > MaxAmount)
        return TotalOverflow;
    m_adjustments.push_back(std::move(a));
    return 0;
}

int OpenReceipt::close(const Closing &closing, Money drawer, ClosedReceipt &out)
{
    if (!m_open)
        return ReceiptClosed;
    if (std::none_of(m_positions.begin(), m_positions.end(), [](const Position &p) { return !p.storno; }))
        return NothingSold;
    if (!(closing.discountPercent >= 0 && closing.discountPercent < 100))
        return DiscountRange;
    for (Money p : closing.payments)
        if (p < 0 || p > MaxAmount)
            return BadParameter;
    const Money subtotalBefore = subtotal();
    if (closing.absoluteDiscount < 0 || closing.absoluteCharge < 0 || closing.absoluteCharge > MaxAmount)
        return BadParameter;
    const Money receiptDiscount =
        roundToKopecks(std::llround(subtotalBefore * closing.discountPercent / 100)) + closing.absoluteDiscount;
    if (receiptDiscount > subtotalBefore)
        return DiscountOverTotal;
    if (subtotalBefore - receiptDiscount + closing.absoluteCharge > MaxAmount)
        return TotalOverflow;
    if (closing.rounding < 0 || closing.rounding >= Rouble
        || closing.rounding > subtotalBefore - receiptDiscount + closing.absoluteCharge)
        return BadParameter;
    const Money total = subtotalBefore - receiptDiscount + closing.absoluteCharge - closing.rounding;
    const Money nonCash = std::accumulate(closing.payments.begin() + 1, closing.payments.end(), Money(0));
    if (nonCash > total)
        return NonCashOverTotal;
    if (closing.payments[0] + nonCash < total)
        return PaymentsShort;

    ClosedReceipt r;
    r.op = m_op;
    r.positions = m_positions;
    r.adjustments = m_adjustments;
    r.subtotal = subtotalBefore;
    r.receiptDiscount = receiptDiscount;
    r.receiptCharge = closing.absoluteCharge;
    r.rounding = closing.rounding;
    r.total = total;
    r.payments = closing.payments;
    r.change = closing.payments[0] + nonCash - total;
    r.taxSystem = closing.taxSystem;
    r.text = closing.text;
    const bool cashGoesOut = m_op == Operation::Buy || m_op == Operation::ReturnSale;
    if (cashGoesOut && r.cash() > drawer)
        return NoCashInDrawer;

    // Amounts by rate and by old group; a tax given with a position stands
    // for its own amount.
    std::array<Money, RateCount> given{}, untaxed{};
    for (const Position &p : m_positions) {
        const Money signedSum = p.storno ? -p.sum : p.sum;
        if (p.rate != NoRate) {
            r.turnover[p.rate - 1] += signedSum;
            if (p.tax)
                given[p.rate - 1] += p.storno ? -*p.tax : *p.tax;
            else
                untaxed[p.rate - 1] += signedSum;
        }
        for (int g : p.groups)
            if (g)
                r.groupTurnover[g - 1] += signedSum;
    }
    for (const Adjustment &a : m_adjustments) {
        const Money signedAmount = (a.charge == a.storno ? -1 : 1) * a.amount;
        for (int g : a.groups)
            if (g) {
                r.groupTurnover[g - 1] += signedAmount;
                r.turnover[rateOfGroup(g) - 1] += signedAmount;
                untaxed[rateOfGroup(g) - 1] += signedAmount;
            }
    }
    for (int i = 0; i < RateCount; ++i)
        r.taxes[i] = closing.taxes[i] ? closing.taxes[i] : given[i] + includedTax(untaxed[i], static_cast<TaxRate>(i + 1));
    for (int g = 0; g < GroupCount; ++g)
        r.groupTaxes[g] = includedTax(r.groupTurnover[g], rateOfGroup(g + 1));

    out = std::move(r);
    *this = OpenReceipt();
    return 0;
}

QJsonObject OpenReceipt::toJson() const
{
    QJsonArray positions;
    for (const Position &p : m_positions) {
        QJsonObject o{{"name", p.name},          {"price", money(p.price)},   {"quantity", money(p.quantity)},
                      {"sum", money(p.sum)},     {"department", p.department}, {"groups", groupsJson(p.groups)},
                      {"rate", p.rate},          {"paymentMethod", p.paymentMethod}, {"itemType", p.itemType},
                      {"measure", p.measure},    {"storno", p.storno},         {"tagsBefore", p.tagsBefore},
                      {"wareCode", p.wareCode},  {"exciseCode", p.exciseCode}, {"barcode", p.barcode}};
        if (p.tax)
            o.insert(QStringLiteral("tax"), money(*p.tax));
        positions.append(o);
    }
    QJsonArray adjustments;
    for (const Adjustment &a : m_adjustments)
        adjustments.append(QJsonObject{{"charge", a.charge}, {"storno", a.storno}, {"amount", money(a.amount)},
                                       {"groups", groupsJson(a.groups)}, {"text", a.text}});
    return {{"open", m_open}, {"operation", static_cast<int>(m_op)}, {"positions", positions}, {"adjustments", adjustments}};
}

OpenReceipt OpenReceipt::fromJson(const QJsonObject &o)
{
    OpenReceipt r;
    const int op = o.value(QStringLiteral("operation")).toInt();
    r.m_open = o.value(QStringLiteral("open")).toBool() && op >= 0 && op < OperationCount;
    if (!r.m_open)
        return r;
    r.m_op = static_cast<Operation>(op);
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
        r.m_positions.push_back(pos);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("adjustments")).toArray()) {
        const QJsonObject a = v.toObject();
        r.m_adjustments.push_back({a.value(QStringLiteral("charge")).toBool(), a.value(QStringLiteral("storno")).toBool(),
                                   money(a.value(QStringLiteral("amount"))), groupsOf(a.value(QStringLiteral("groups"))),
                                   a.value(QStringLiteral("text")).toString()});
    }
    return r;
}

int cashIn(Money amount, bool receiptOpen, std::vector<Occurrence> &events)
{
    if (receiptOpen)
        return ReceiptOpen;
    if (amount <= 0 || amount > MaxAmount)
        return BadParameter;
    events = {{Event::CashIn, Operation::Sale, 0, amount}, {Event::Drawer, Operation::Sale, 0, amount}};
    return 0;
}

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
