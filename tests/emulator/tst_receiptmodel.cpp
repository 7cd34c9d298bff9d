// The open receipt and the counter map: receipts of both generations against
// sums worked out by hand, the codes for calls out of order, the Z report's
// clearing, and the receipt kept between calls.
#include "emulator/model/Counters.h"
#include "emulator/model/Receipt.h"

#include <QtTest>

#include <functional>
#include <set>

using namespace emu::model;

namespace {

// Amounts are written in kopecks here.
constexpr Money k(qint64 kopecks) { return kopecks * Kopeck; }

// Builds a position priced and counted as given. The quantity goes through quantityFromDouble, so
// 0.333 is held in the model's own fixed units. Only the first of the four group slots is set. The
// rate defaults to NoRate, and the fiscal-drive tests below pass a drive rate instead.
Position item(Money price, double quantity, int department = 1, int group = 0, int rate = NoRate)
{
    Position p;
    p.name = QStringLiteral("Товар");
    p.price = price;
    p.quantity = quantityFromDouble(quantity);
    p.department = department;
    p.groups = {group, 0, 0, 0};
    p.rate = rate;
    return p;
}

// As the rows below use it, charge true makes a charge and false a discount, and storno true takes
// back an earlier one of that kind. The group fills the first of the four slots, and the last
// member is left default-constructed.
Adjustment adjustment(bool charge, bool storno, Money amount, int group = 0)
{
    return {charge, storno, amount, {group, 0, 0, 0}, {}};
}

// Fills Closing.payments by index, where index 0 is the cash payment the tests read back through
// cash(). A repeated index keeps the last amount written.
Closing payments(std::initializer_list<std::pair<int, Money>> sums)
{
    Closing c;
    for (const auto &[index, amount] : sums)
        c.payments[index] = amount;
    return c;
}

// Registers as a map, changed like the register changes them.
struct Registers {
    // Holds only the registers some occurrence has touched. Every other register reads as 0
    // through value().
    std::map<RegisterRef, qint64> values;
    // Adds each delta that registerChanges derives from the occurrences, so a register touched by
    // several calls accumulates, as the real counters do.
    void apply(const std::vector<Occurrence> &events)
    {
        for (const auto &[reg, delta] : registerChanges(events))
            values[reg] += delta;
    }
    qint64 cash(int n) const { return value({Bank::Cash, n}); }
    qint64 ops(int n) const { return value({Bank::Operation, n}); }
    // A register never written answers 0, so a test can check registers that a receipt should
    // leave alone.
    qint64 value(RegisterRef r) const
    {
        const auto it = values.find(r);
        return it == values.end() ? 0 : it->second;
    }
    // Zeroes only the registers clearedByShift names. The drawer (cash 240) and the non-clearable
    // sums keep their values, which is what zReportClearsTheShiftOnly checks.
    void endShift()
    {
        for (auto &[reg, value] : values)
            if (clearedByShift(reg))
                value = 0;
    }
};

using Step = std::function<int(OpenReceipt &)>;

} // namespace

// Lets the outOfOrder data columns carry std::function steps through QFETCH.
Q_DECLARE_METATYPE(Step)

class TestReceiptModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amounts_data();
    void amounts();
    void oldReceiptCounters();
    void fiscalDriveReceiptCounters();
    void zReportClearsTheShiftOnly();
    void outOfOrder_data();
    void outOfOrder();
    void receiptSurvivesBetweenCalls();
    void cashInAndOut();
    void mapWritesEachRegisterOnce();
};

// Each row works out its result while the table is being built. lineSum is dereferenced, so every
// row here expects it to give a value. Included tax is sum × rate / (100 + rate), rounded to the
// kopeck. For example, 100.00 at 20% gives 16.666…, which becomes 16.67, and 22.50 at 10% gives
// 2.045…, which becomes 2.05. The negative row rounds by magnitude to -16.67.
void TestReceiptModel::amounts_data()
{
    QTest::addColumn<Money>("result");
    QTest::addColumn<Money>("expected");
    QTest::newRow("45.50 x 2") << *lineSum(k(4550), quantityFromDouble(2)) << k(9100);
    QTest::newRow("10.00 x 0.333") << *lineSum(k(1000), quantityFromDouble(0.333)) << k(333);
    QTest::newRow("half a kopeck rounds up") << *lineSum(k(1), quantityFromDouble(0.5)) << k(1);
    QTest::newRow("below half rounds down") << *lineSum(k(1), quantityFromDouble(0.499)) << k(0);
    QTest::newRow("99.99 x 3") << *lineSum(k(9999), quantityFromDouble(3)) << k(29997);
    QTest::newRow("20% in 100.00") << includedTax(k(10000), Vat20) << k(1667);
    QTest::newRow("20/120 in 299.97") << includedTax(k(29997), Vat20of120) << k(5000);
    QTest::newRow("10% in 22.50") << includedTax(k(2250), Vat10) << k(205);
    QTest::newRow("5/105 in 105.00") << includedTax(k(10500), Vat5of105) << k(500);
    QTest::newRow("0% has no tax") << includedTax(k(10000), Vat0) << k(0);
    QTest::newRow("negative turnover") << includedTax(-k(10000), Vat20) << -k(1667);
    QTest::newRow("a kopeck from ten-thousandths") << roundToKopecks(150) << k(2);
}

// The arithmetic ran in amounts_data, so this only compares each result with its figure.
void TestReceiptModel::amounts()
{
    QFETCH(Money, result);
    QFETCH(Money, expected);
    QCOMPARE(result, expected);
}

// A sale with a storno, a discount and a charge, paid in cash and by card:
// every sum is worked out by hand below.
void TestReceiptModel::oldReceiptCounters()
{
    OpenReceipt r;
    QCOMPARE(r.add(Operation::Sale, item(k(4550), 2, 1, 1), true), 0);           // 91.00, group 1
    QCOMPARE(r.add(Operation::Sale, item(k(1000), 0.333, 2, 2), true), 0);       // 3.33, group 2
    QCOMPARE(r.storno(item(k(1000), 0.333, 2, 2)), 0);                           // -3.33
    QCOMPARE(r.add(Operation::Sale, item(k(12000), 1, 2, 2), true), 0);          // 120.00
    QCOMPARE(r.adjust(adjustment(false, false, k(100))), 0);                     // discount 1.00 on 120.00
    QCOMPARE(r.adjust(adjustment(true, false, k(50), 1)), 0);                    // charge 0.50 on it too
    // 91.00 + 3.33 − 3.33 + 120.00 − 1.00 + 0.50 = 210.50.
    QCOMPARE(r.subtotal(), k(21050));

    ClosedReceipt c;
    // 200.00 in cash and 20.00 by card against 210.50 gives 9.50 change, so 190.50 of the cash is
    // kept. A drawer of 0 is enough because a sale takes cash in.
    QCOMPARE(r.close(payments({{0, k(20000)}, {1, k(2000)}}), TaxTable{}, 0, c), 0);
    QVERIFY(!r.isOpen());
    QCOMPARE(c.total, k(21050));
    QCOMPARE(c.change, k(950));
    QCOMPARE(c.cash(), k(19050));
    // Group 1: 91.00 at 20/120; group 2: 120.00 - 1.00 + 0.50 at 10/110.
    QCOMPARE(c.groupTaxes[0], k(1517));
    // 91.00 × 20/120 = 15.166…, which becomes 15.17. 119.50 × 10/110 = 10.863…, which becomes
    // 10.86.
    QCOMPARE(c.groupTaxes[1], k(1086));
    // The document lists what the storno left: 91.00 and 119.50.
    QCOMPARE(c.lines.size(), std::size_t(2));
    // The storno removes the 3.33 line outright rather than listing it at zero.
    QCOMPARE(c.lines[0].sum + c.lines[1].sum, c.total);
    QCOMPARE(c.lines[1].sum, k(11950));

    Registers regs;
    // events() turns the closed receipt into occurrences, and apply() maps them onto register
    // deltas.
    regs.apply(c.events());
    QCOMPARE(regs.cash(0), k(9100));     // sales into department 1
    QCOMPARE(regs.cash(1), k(12000));    // department 2: 3.33 - 3.33 + 120.00
    QCOMPARE(regs.ops(0), 1);
    // The sale and its storno cancel in the count as well as in the sum, which leaves only the
    // 120.00 sale.
    QCOMPARE(regs.ops(1), 1);            // the storno takes its sale back
    QCOMPARE(regs.cash(64), k(100));     // discounts on sales
    QCOMPARE(regs.cash(68), k(50));      // charges
    QCOMPARE(regs.cash(72), k(333));     // storno
    QCOMPARE(regs.ops(72), 1);
    QCOMPARE(regs.cash(76), k(1517));    // tax of group 1
    QCOMPARE(regs.cash(77), k(1086));
    QCOMPARE(regs.ops(76), 1);
    QCOMPARE(regs.cash(100), k(19050));  // cash kept: paid less change
    QCOMPARE(regs.cash(101), k(2000));
    QCOMPARE(regs.cash(116), k(21050));
    QCOMPARE(regs.ops(116), 1);
    QCOMPARE(regs.cash(240), k(19050));  // the drawer
    QCOMPARE(regs.cash(245), k(21050));  // revenue
    // The same receipt in the extended registers of its sign (sale: the first block).
    QCOMPARE(regs.cash(4231), k(21050));
    QCOMPARE(regs.cash(4232), k(19050));
    QCOMPARE(regs.cash(4233), k(2000));
    QCOMPARE(regs.cash(4237), k(1517));  // VAT 20%
    // Count registers in the extended bank hold one receipt as a whole-rouble amount, not as 1.
    QCOMPARE(regs.cash(4243), Rouble);   // one receipt, as a whole amount
    QCOMPARE(regs.cash(4294), k(21050)); // non-clearable

    // A sale return of 50.00 in cash takes from the drawer and the revenue.
    QCOMPARE(r.add(Operation::ReturnSale, item(k(5000), 1), true), 0);
    // The same OpenReceipt opens again with the return. The drawer passed in is the 190.50 kept by
    // the sale, which covers the 50.00 paid out.
    QCOMPARE(r.close(payments({{0, k(5000)}}), TaxTable{}, regs.cash(240), c), 0);
    regs.apply(c.events());
    // shiftTotals reads through a lookup callback, so it works over this map as over any register
    // store.
    const ShiftTotals t = shiftTotals([&](RegisterRef ref) { return regs.value(ref); });
    QCOMPARE(t.receiptSums[int(Operation::Sale)], k(21050));
    QCOMPARE(t.receiptSums[int(Operation::ReturnSale)], k(5000));
    QCOMPARE(t.receiptCounts[int(Operation::ReturnSale)], 1);
    // Drawer: 190.50 − 50.00 = 140.50. Revenue: 210.50 − 50.00 = 160.50.
    QCOMPARE(t.drawer, k(14050));
    QCOMPARE(t.revenue, k(16050));
    // One non-clearable sum per operation, in the order sale, return, and then the two purchase
    // kinds.
    QCOMPARE(t.nonClearable, (std::array<qint64, 4>{k(21050), k(5000), 0, 0}));
}

// A receipt of the fiscal-drive calls: rates instead of groups, sixteen
// payments, rounding.
void TestReceiptModel::fiscalDriveReceiptCounters()
{
    OpenReceipt r;
    // 99.99 × 3 = 299.97 at the 20% drive rate.
    QCOMPARE(r.add(Operation::Buy, item(k(9999), 3, 1, 0, Vat20), true), 0);     // 299.97
    Position given = item(k(1500), 1.5, 3, 0, Vat10);                             // 22.50
    // A tax given with the position is taken as is (see the check of taxes at the 10% rate below).
    given.tax = k(200);
    QCOMPARE(r.add(Operation::Buy, given, true), 0);
    // 100.00 + 200.00 + 22.00 = 322.00 paid against 299.97 + 22.50 = 322.47, and the 0.47 rounding
    // closes the gap.
    Closing closing = payments({{0, k(10000)}, {1, k(20000)}, {13, k(2200)}});
    closing.rounding = k(47);
    ClosedReceipt c;
    // A purchase pays out cash: the drawer must hold it.
    QCOMPARE(r.close(closing, TaxTable{}, k(9999), c), receipterror::NoCashInDrawer);
    QVERIFY(r.isOpen());
    // A drawer of exactly the 100.00 cash paid out is enough.
    QCOMPARE(r.close(closing, TaxTable{}, k(10000), c), 0);
    QCOMPARE(c.subtotal, k(32247));
    QCOMPARE(c.total, k(32200));
    QCOMPARE(c.change, 0);
    // The rounding of 0.47 comes off the positions in proportion: 0.44 and
    // 0.03; the tax at 20% is that of 299.53.
    QCOMPARE(c.lines[0].sum, k(29953));
    QCOMPARE(c.lines[1].sum, k(2247));
    QCOMPARE(c.taxes[Vat20 - 1], k(4992));
    QCOMPARE(c.taxes[Vat10 - 1], k(200));  // as given with the position

    Registers regs;
    regs.apply(c.events());
    // Purchase: the third block of each sign-ordered range.
    QCOMPARE(regs.cash(4096 + 66), k(10000));       // Summ1
    QCOMPARE(regs.cash(4096 + 66 + 1), k(20000));   // Summ2
    QCOMPARE(regs.cash(4096 + 66 + 13), k(2200));   // Summ14, prepaid
    QCOMPARE(regs.cash(4096 + 66 + 16), k(4992));   // tax at rate 1
    QCOMPARE(regs.cash(4231 + 26), k(32200));
    QCOMPARE(regs.cash(4231 + 26 + 3), k(2200));
    QCOMPARE(regs.cash(116 + 1), k(32200));         // old receipt order: purchase second
    QCOMPARE(regs.cash(16), k(29997));             // department 1 of purchases
    QCOMPARE(regs.cash(18), k(2250));
    // The map started empty, so paying 100.00 out of the drawer leaves it at −100.00.
    QCOMPARE(regs.cash(240), -k(10000));            // paid out of the drawer
    QCOMPARE(regs.cash(245), 0);                    // a purchase is no revenue
}

void TestReceiptModel::zReportClearsTheShiftOnly()
{
    Registers regs;
    OpenReceipt r;
    ClosedReceipt c;
    // A 100.00 sale in department 1, group 1, paid in cash.
    QCOMPARE(r.add(Operation::Sale, item(k(10000), 1, 1, 1), true), 0);
    QCOMPARE(r.close(payments({{0, k(10000)}}), TaxTable{}, 0, c), 0);
    regs.apply(c.events());
    std::vector<Occurrence> cash;
    // false says no receipt is open. The 5.00 goes into the drawer and into the shift's cash-in
    // sum.
    QCOMPARE(cashIn(k(500), false, cash), 0);
    regs.apply(cash);
    // The X report's occurrence raises operation register 245, and endShift is shown to clear it.
    regs.apply({{Event::XReport}});
    QCOMPARE(regs.ops(245), 1);

    regs.endShift();
    const ShiftTotals t = shiftTotals([&](RegisterRef ref) { return regs.value(ref); });
    QCOMPARE(t.receiptSums, (std::array<qint64, 4>{}));
    QCOMPARE(t.receiptCounts, (std::array<qint64, 4>{}));
    QCOMPARE(t.cashIn, 0);
    QCOMPARE(t.revenue, 0);
    QCOMPARE(regs.ops(245), 0);
    QCOMPARE(regs.cash(0), 0);
    QCOMPARE(regs.cash(4231), 0);
    // What outlives the shift: the drawer and the non-clearable sums.
    QCOMPARE(t.drawer, k(10500));
    QCOMPARE(t.nonClearable[0], k(10000));
    QCOMPARE(regs.cash(4306), Rouble);
    QCOMPARE(regs.cash(4356), k(500));
}

void TestReceiptModel::outOfOrder_data()
{
    QTest::addColumn<Step>("setup");
    QTest::addColumn<Step>("call");
    QTest::addColumn<int>("code");
    // none leaves the receipt closed. saleOpen leaves a 100.00 sale open in department 1, and
    // closeCash pays exactly that sum in cash.
    const Step none = [](OpenReceipt &) { return 0; };
    const Step saleOpen = [](OpenReceipt &r) { return r.add(Operation::Sale, item(k(10000), 1, 1), true); };
    const Step closeCash = [](OpenReceipt &r) {
        ClosedReceipt c;
        // A drawer of 0 is enough, since a sale takes cash in.
        return r.close(payments({{0, k(10000)}}), TaxTable{}, 0, c);
    };
    using namespace receipterror;
    QTest::newRow("close, none open") << none << closeCash << ReceiptClosed;
    QTest::newRow("storno, none open") << none << Step([](OpenReceipt &r) { return r.storno(item(k(100), 1)); }) << ReceiptClosed;
    QTest::newRow("discount, none open") << none << Step([](OpenReceipt &r) { return r.adjust(adjustment(false, false, k(1))); })
                                         << ReceiptClosed;
    // The last argument false stands for a closed shift.
    QTest::newRow("sale, shift closed") << none << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(k(100), 1), false); })
                                        << ShiftClosed;
    QTest::newRow("purchase in a sale") << saleOpen
                                        << Step([](OpenReceipt &r) { return r.add(Operation::Buy, item(k(100), 1), true); })
                                        << WrongReceiptType;
    QTest::newRow("open, one open") << saleOpen << Step([](OpenReceipt &r) { return r.open(Operation::Sale, true); }) << ReceiptOpen;
    // Nothing was sold in department 2, so its storno has nothing to take back.
    QTest::newRow("storno past the department") << saleOpen << Step([](OpenReceipt &r) { return r.storno(item(k(100), 1, 2)); })
                                                << DepartmentShort;
    // 100.01 is one kopeck past the 100.00 total.
    QTest::newRow("discount past the total") << saleOpen
                                             << Step([](OpenReceipt &r) { return r.adjust(adjustment(false, false, k(10001))); })
                                             << DiscountOverTotal;
    QTest::newRow("discount storno, no discount") << saleOpen
                                                  << Step([](OpenReceipt &r) { return r.adjust(adjustment(false, true, k(1))); })
                                                  << NegativeDiscount;
    // The setup ORs both codes, so either call failing makes the setup check in outOfOrder fail. A
    // 0.05 charge is then stornoed by 0.06.
    QTest::newRow("charge storno past charges")
        << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(k(100), 1), true) | r.adjust(adjustment(true, false, k(5))); })
        << Step([](OpenReceipt &r) { return r.adjust(adjustment(true, true, k(6))); }) << NegativeCharge;
    // 50.00 + 49.99 = 99.99, one kopeck short of 100.00.
    QTest::newRow("payments short") << saleOpen << Step([](OpenReceipt &r) {
        ClosedReceipt c;
        return r.close(payments({{0, k(5000)}, {2, k(4999)}}), TaxTable{}, 0, c);
    }) << PaymentsShort;
    // Non-cash payments may not exceed the total; only cash can give change.
    QTest::newRow("card over the total") << saleOpen << Step([](OpenReceipt &r) {
        ClosedReceipt c;
        return r.close(payments({{1, k(10001)}}), TaxTable{}, 0, c);
    }) << NonCashOverTotal;
    // The receipt is open but has no positions.
    QTest::newRow("nothing sold") << Step([](OpenReceipt &r) { return r.open(Operation::Sale, true); }) << closeCash << NothingSold;
    // −1 is one raw unit below zero, not a kopeck.
    QTest::newRow("negative price") << none << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(-1, 1), true); })
                                    << PriceRange;
    QTest::newRow("no quantity") << none << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(k(100), 0), true); })
                                 << QuantityRange;
    QTest::newRow("department 17") << none << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(k(100), 1, 17), true); })
                                   << DepartmentRange;
    // MaxAmount × 2 overflows, so the multiplication itself is refused.
    QTest::newRow("price times quantity too large")
        << none << Step([](OpenReceipt &r) { return r.add(Operation::Sale, item(MaxAmount, 2), true); }) << MultiplyOverflow;
    QTest::newRow("discount of 100%") << saleOpen << Step([](OpenReceipt &r) {
        Closing c = payments({{0, k(10000)}});
        c.discountPercent = 100;
        ClosedReceipt out;
        return r.close(c, TaxTable{}, 0, out);
    }) << DiscountRange;
    // The 0.47 rounding above was accepted, while a whole rouble is refused.
    QTest::newRow("rounding of a rouble") << saleOpen << Step([](OpenReceipt &r) {
        Closing c = payments({{0, k(10000)}});
        c.rounding = Rouble;
        ClosedReceipt out;
        return r.close(c, TaxTable{}, 0, out);
    }) << BadParameter;
}

// A refused call answers its code and leaves the receipt as it was.
void TestReceiptModel::outOfOrder()
{
    QFETCH(Step, setup);
    QFETCH(Step, call);
    QFETCH(int, code);
    OpenReceipt r;
    // The setup must succeed, so any code seen afterwards comes from the call alone.
    QCOMPARE(setup(r), 0);
    // The JSON form serves as a full snapshot, so the comparison after the call shows the refusal
    // changed nothing.
    const QJsonObject before = r.toJson();
    QCOMPARE(call(r), code);
    QCOMPARE(r.toJson(), before);
}

// The receipt is kept as JSON between calls; one brought back closes to the
// same receipt as the one kept in memory.
void TestReceiptModel::receiptSurvivesBetweenCalls()
{
    OpenReceipt r;
    // A rate of 0 is passed explicitly rather than NoRate.
    Position p = item(k(33333), 0.75, 4, 2, 0);
    // The given sum replaces 333.33 × 0.75 = 249.9975 as the line sum, which is why 250.00 appears
    // in the total below.
    p.givenSum = k(25000);
    QCOMPARE(r.add(Operation::ReturnBuy, p, true), 0);
    Position taxed = item(k(1234), 3, 5, 0, Vat7of107);
    taxed.tax = k(81);
    QCOMPARE(r.add(Operation::ReturnBuy, taxed, true), 0);
    // The storno takes one of the three 12.34 units back.
    QCOMPARE(r.storno(item(k(1234), 1, 5, 0, Vat7of107)), 0);
    QCOMPARE(r.adjust(adjustment(true, false, k(99), 3)), 0);
    // Both toJson comparisons hold only if the round trip keeps every field.
    const OpenReceipt back = OpenReceipt::fromJson(r.toJson());
    QCOMPARE(back.toJson(), r.toJson());
    QCOMPARE(back.operation(), Operation::ReturnBuy);

    const Closing closing = payments({{0, k(30000)}});
    ClosedReceipt a, b;
    QCOMPARE(r.close(closing, TaxTable{}, 0, a), 0);
    // back is const and close changes the receipt, so a copy is closed.
    OpenReceipt copy = back;
    QCOMPARE(copy.close(closing, TaxTable{}, 0, b), 0);
    QCOMPARE(b.total, a.total);
    // 250.00 + 3 × 12.34 − 12.34 + 0.99 = 275.67.
    QCOMPARE(b.total, k(25000 + 3702 - 1234 + 99));
    QCOMPARE(b.taxes, a.taxes);
    QCOMPARE(registerChanges(b.events()), registerChanges(a.events()));
    // A receipt made from an empty object is closed.
    QVERIFY(!OpenReceipt::fromJson({}).isOpen());
}

void TestReceiptModel::cashInAndOut()
{
    Registers regs;
    std::vector<Occurrence> e;
    // The true flag marks a receipt as open, and cash-in is then refused.
    QCOMPARE(cashIn(k(1000), true, e), receipterror::ReceiptOpen);
    // A cash-in of zero is refused as a bad parameter.
    QCOMPARE(cashIn(0, false, e), receipterror::BadParameter);
    QCOMPARE(cashIn(k(1000), false, e), 0);
    regs.apply(e);
    // The drawer holds 10.00, so 10.01 out is refused.
    QCOMPARE(cashOut(k(1001), regs.cash(240), false, e), receipterror::NoCashInDrawer);
    // The test reads e as holding only the latest call's occurrences. If they were appended, the
    // second apply would count the cash-in twice and cash 241 would read 20.00.
    QCOMPARE(cashOut(k(400), regs.cash(240), false, e), 0);
    regs.apply(e);
    // 10.00 in − 4.00 out = 6.00 left in the drawer.
    QCOMPARE(regs.cash(240), k(600));
    QCOMPARE(regs.cash(241), k(1000));
    QCOMPARE(regs.cash(242), k(400));
    QCOMPARE(regs.ops(241), 1);
    QCOMPARE(regs.ops(242), 1);
    QCOMPARE(regs.cash(4291), Rouble);
}

// No register is written by two events, and the extended registers the map
// counts in are among those the register pages show as counts.
void TestReceiptModel::mapWritesEachRegisterOnce()
{
    // These are extended registers that hold counts, not sums.
    const std::set<int> countRegisters{4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285, 4287, 4289, 4291, 4292, 4293,
                                       4306, 4319, 4332, 4345, 4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};
    // Events that depend on the receipt's operation are expanded over every operation. All other
    // events are tried with the first operation only.
    const std::set<Event> perReceipt{Event::Department, Event::Discount, Event::Charge,  Event::Storno, Event::TaxGroup,
                                     Event::Payment,    Event::Receipt,  Event::FnPayment, Event::FnTax, Event::FnTotals};
    std::map<RegisterRef, int> hits;
    for (int e = 0; e <= int(LastEvent); ++e) {
        const Event event = static_cast<Event>(e);
        for (int op = 0; op < (perReceipt.count(event) ? OperationCount : 1); ++op)
            for (int key = 0; key < 24; ++key) {
                // The delta 7 serves as a marker. A register changed by anything other than 7 is
                // counted rather than summed.
                const Occurrence one{event, static_cast<Operation>(op), key, 7};
                for (const auto &[reg, delta] : registerChanges(std::span(&one, 1))) {
                    // The hit count spans all events, operations and keys, so a register reached
                    // twice anywhere fails here, and the message names it.
                    QVERIFY2(++hits[reg] == 1, qPrintable(QString::number(reg.number)));
                    const bool counted = delta != 7;
                    // Only the extended cash bank is checked against the count list.
                    if (reg.bank == Bank::Cash && reg.number >= ExtendedFirst) {
                        QVERIFY(reg.number <= ExtendedLast);
                        QCOMPARE(countRegisters.count(reg.number) == 1, counted);
                    }
                }
            }
    }
    const std::vector<RegisterRef> mapped = mappedRegisters();
    // mappedRegisters must list exactly the registers that were reached, no more and no fewer.
    QCOMPARE(mapped.size(), hits.size());
    for (const RegisterRef &reg : mapped)
        QVERIFY(hits.count(reg));
    QVERIFY(!clearedByShift({Bank::Cash, 240}));
    QVERIFY(clearedByShift({Bank::Operation, 245}));
    QVERIFY(clearedByShift({Bank::Cash, 4231 + 13 * 3 + 11}));
    // 4231 + 39 + 13 = 4283. Next to it, 4281 is cleared.
    QVERIFY(!clearedByShift({Bank::Cash, 4231 + 13 * 3 + 12 + 1}));   // a gap of the sign blocks: 4283
    QVERIFY(!clearedByShift({Bank::Cash, 4294}));
    // A register no rule names is never cleared.
    QVERIFY(!clearedByShift({Bank::Cash, 200}));   // no rule: nothing clears it
}

QTEST_GUILESS_MAIN(TestReceiptModel)
#include "tst_receiptmodel.moc"
