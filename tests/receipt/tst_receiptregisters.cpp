// The register's counters from real receipts of the older kind: a receipt
// with several positions, storno, discounts, a charge and four payments, then
// every register the pages read against sums worked out here from the
// inputs; the Z report clears the shift and keeps the lasting sums; the goods
// database; the Z report buffer, the copy of the last receipt and the calls
// out of order.
#include "EmulatorCalls.h"
#include "FnFixture.h"
#include "KassioTestEnv.h"

#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/model/Goods.h"
#include "emulator/model/Receipt.h"

#include <QtTest>

#include <algorithm>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;
using emutest::output;
using emutest::money;
using emutest::props;
using emutest::run;

namespace {

// A tax included in a kopeck amount at p percent, rounded half up.
qint64 includedTax(qint64 kopecks, int p) { return (kopecks * p * 2 + (100 + p)) / (2 * (100 + p)); }

// One position of the test receipt: the method registers it (sale or storno), price in kopecks,
// quantity, 1-based department (used as an index after subtracting 1) and tax group, where 0 means
// no tax.
struct Item {
    MethodId method;
    qint64 price;   // kopecks
    double quantity;
    int department;
    int tax;
};

} // namespace

// Each test gets a fresh emulated register, fiscalized, with a shift already open (see init). The
// tests then read its counters through GetCashReg and GetOperationReg and compare them with sums
// computed from the inputs.
class TestReceiptRegisters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One environment serves the whole test case; only the register is rebuilt per test.
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void receiptFillsEveryRegister();
    void zReportClearsTheShiftOnly();
    void goodsDatabase();
    void zReportBufferAndCopy();
    void closingsOfTheOlderKind();
    void callsOutOfOrder_data();
    void callsOutOfOrder();
    void operationRegisterPairs();

private:
    // Runs a method on the current register and returns only its result code, so a nonzero value
    // reads as failure in `if` tests and comparisons.
    int call(MethodId m, std::initializer_list<std::pair<PropId, QVariant>> list = {})
    {
        return run(*m_reg, m, props(list)).resultCode;
    }
    qint64 cash(int n)
    {
        // Registers numbered from 4096 up need the extended call; lower numbers use the plain one.
        const auto r = run(*m_reg, n >= 4096 ? MethodId::GetCashRegEx : MethodId::GetCashReg,
                           props({{PropId::RegisterNumber, n}}));
        // Money outputs are 100 times the kopeck value (ReadWare returns 2500 * 100 for a 25.00
        // price), so the division gives kopecks. A failed call yields -1.
        return r.resultCode == 0 ? output(r, PropId::ContentsOfCashRegister).toLongLong() / 100 : -1;
    }
    int ops(int n)
    {
        const auto r = run(*m_reg, MethodId::GetOperationReg, props({{PropId::RegisterNumber, n}}));
        // Returns -1 when the call fails, so a missing register fails the comparison instead of
        // reading as zero.
        return r.resultCode == 0 ? output(r, PropId::ContentsOfOperationRegister).toInt() : -1;
    }
    // The receipt of receiptFillsEveryRegister; its change (kopecks).
    qint64 makeReceipt();

    std::unique_ptr<KassioTestEnv> m_env;
    std::unique_ptr<EmulatedRegister> m_reg;
    // Hour of the receipt's closing, used to pick the hourly register 120 + hour.
    int m_hour = 0;
};

void TestReceiptRegisters::init()
{
    // The previous test's register is destroyed before the new one is built on a fresh database
    // path.
    m_reg.reset();
    m_reg = std::make_unique<EmulatedRegister>(m_env->freshPath(QStringLiteral("registers.db")));
    // Fiscalization leaves the fixture's own 1234.50 receipt in the lasting sums. The shift is
    // then opened so every test starts able to register sales.
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
    QCOMPARE(call(MethodId::OpenSession), 0);
}

// Sales 100.00 x 3 (department 1, group 1: 20 %), 45.50 x 2 (department 2,
// group 2: 10 %), 12.34 (department 3, no tax); storno of one 45.50; a
// discount of 10.00, its storno of 2.00 and a charge of 5.00; paid 200.00 in
// cash and 100.00, 30.00, 50.00 of types 2 to 4.
const Item Items[] = {
    {MethodId::Sale, 10000, 3, 1, 1},
    {MethodId::Sale, 4550, 2, 2, 2},
    {MethodId::Sale, 1234, 1, 3, 0},
    {MethodId::Storno, 4550, 1, 2, 2},
};
// Net discount is 10.00 - 2.00 = 8.00, and the charge adds 5.00.
constexpr qint64 Discount = 1000, DiscountBack = 200, Charge = 500;
// The fixture drive's own receipt (1234.50, a sale), in the lasting sums from the start.
constexpr qint64 FixtureReceipt = 123450;
// Passed in order as Summ1 to Summ4: cash first, then payment types 2 to 4.
constexpr qint64 Paid[4] = {20000, 10000, 3000, 5000};

// Registers all positions, then the discount, its storno and the charge, then closes with the four
// payments. Any refused call returns -1, which callers treat as failure since a real change is
// never negative.
qint64 TestReceiptRegisters::makeReceipt()
{
    for (const Item &i : Items)
        if (call(i.method, {{PropId::Price, money(i.price)}, {PropId::Quantity, i.quantity},
                            {PropId::Department, i.department}, {PropId::Tax1, i.tax}, {PropId::Tax2, 0},
                            {PropId::Tax3, 0}, {PropId::Tax4, 0}, {PropId::StringForPrinting, QStringLiteral("Товар")}}))
            return -1;
    if (call(MethodId::Discount, {{PropId::Summ1, money(Discount)}}) || call(MethodId::StornoDiscount, {{PropId::Summ1, money(DiscountBack)}})
        || call(MethodId::Charge, {{PropId::Summ1, money(Charge)}}))
        return -1;
    // Read just before closing, so the hourly register checked later is the one the close fills.
    m_hour = QDateTime::currentDateTime().time().hour();
    const auto r = run(*m_reg, MethodId::CloseCheck,
                       props({{PropId::Summ1, money(Paid[0])}, {PropId::Summ2, money(Paid[1])}, {PropId::Summ3, money(Paid[2])},
                              {PropId::Summ4, money(Paid[3])}, {PropId::DiscountOnCheck, 0.0},
                              {PropId::StringForPrinting, QString()}}));
    // Change comes back scaled like other money outputs. Here it is 380.00 paid - 354.84 total =
    // 25.16.
    return r.resultCode == 0 ? output(r, PropId::Change).toLongLong() / 100 : -1;
}

void TestReceiptRegisters::receiptFillsEveryRegister()
{
    // Worked out from the inputs.
    qint64 dept[3] = {};
    // A storno counts negatively. Department 1 gets 100.00 * 3 = 30000, department 2 gets 9100 -
    // 4550 = 4550, and department 3 gets 1234 kopecks.
    for (const Item &i : Items)
        dept[i.department - 1] += (i.method == MethodId::Storno ? -1 : 1) * qRound64(i.price * i.quantity);
    const qint64 stornoSum = 4550;
    // 30000 + 4550 + 1234 - 800 + 500 = 35484 kopecks.
    const qint64 total = dept[0] + dept[1] + dept[2] - (Discount - DiscountBack) + Charge;
    const qint64 paid = Paid[0] + Paid[1] + Paid[2] + Paid[3];
    const qint64 change = paid - total;
    // Change is given from cash, so the drawer keeps 20000 - 2516 = 17484.
    const qint64 cashKept = Paid[0] - change;

    QCOMPARE(makeReceipt(), change);
    QCOMPARE(cash(0), dept[0]);
    QCOMPARE(cash(1), dept[1]);
    QCOMPARE(cash(2), dept[2]);
    QCOMPARE(ops(0), 1);
    QCOMPARE(ops(1), 0);   // sold once, taken back once
    QCOMPARE(ops(2), 1);
    // Registers 64, 68 and 72 hold the net discount (800), the charge (500) and the storno sum
    // (4550).
    QCOMPARE(cash(64), Discount - DiscountBack);
    QCOMPARE(cash(68), Charge);
    QCOMPARE(cash(72), stornoSum);
    // Tax included in department totals at half-up rounding. 30000 at 20 % gives (1200000 + 120) /
    // 240 = 5000. 4550 at 10 % gives 91110 / 220 = 414.
    QCOMPARE(cash(76), includedTax(dept[0], 20));
    QCOMPARE(cash(77), includedTax(dept[1], 10));
    // The cash register of the receipt holds only what stayed in the drawer (17484), not the
    // 200.00 handed over.
    QCOMPARE(cash(100), cashKept);
    QCOMPARE(cash(101), Paid[1]);
    QCOMPARE(cash(102), Paid[2]);
    QCOMPARE(cash(103), Paid[3]);
    QCOMPARE(cash(116), total);
    QCOMPARE(ops(116), 1);
    QCOMPARE(cash(120 + m_hour), total);
    QCOMPARE(ops(120 + m_hour), 1);
    QCOMPARE(cash(240), cashKept);
    QCOMPARE(cash(245), total);
    // Extended registers of the sale sign: payments by type, the shift's and
    // the lasting totals, the counts as whole units.
    QCOMPARE(cash(4096), cashKept);
    // Extended registers repeat the split: 4231 holds the total, 4232 the cash and 4233 the
    // non-cash types together (18000).
    QCOMPARE(cash(4097), Paid[1]);
    QCOMPARE(cash(4231), total);
    QCOMPARE(cash(4232), cashKept);
    QCOMPARE(cash(4233), Paid[1] + Paid[2] + Paid[3]);
    // Counts read through cash() come out as 100 per receipt after the scaling. The shift holds
    // one receipt, and the lasting register 4306 holds two with the fixture's.
    QCOMPARE(cash(4243), 100);
    // Lasting total: 123450 + 35484.
    QCOMPARE(cash(4294), FixtureReceipt + total);
    QCOMPARE(cash(4306), 200);
    QCOMPARE(ops(185), 1);
    QCOMPARE(ops(196), 2);   // with the fixture's receipt

    QCOMPARE(call(MethodId::CashIncome, {{PropId::Summ1, money(5000)}}), 0);
    QCOMPARE(call(MethodId::CashOutcome, {{PropId::Summ1, money(1000)}}), 0);
    // Drawer cash moves with cash-in and cash-out: 17484 + 5000 - 1000.
    QCOMPARE(cash(240), cashKept + 5000 - 1000);
    QCOMPARE(cash(241), 5000);
    QCOMPARE(cash(242), 1000);
    QCOMPARE(cash(4291), 100);

    const auto plain = run(*m_reg, MethodId::FNGetNonClearableSumm);
    QCOMPARE(output(plain, PropId::Summ1).toLongLong() / 100, FixtureReceipt + total);
    // CheckType 1 selects the sale sign. Summ1 repeats the plain call's lasting total.
    const auto ex = run(*m_reg, MethodId::FNGetNonClearableSummEx, props({{PropId::CheckType, 1}}));
    QCOMPARE(ex.resultCode, 0);
    QCOMPARE(output(ex, PropId::Summ1).toLongLong() / 100, FixtureReceipt + total);
    QCOMPARE(output(ex, PropId::Summ2).toLongLong() / 100, cashKept);   // the fixture's was paid by card
    QCOMPARE(output(ex, PropId::Summ13).toLongLong() / 100, 200);

    // Every receipt prints between its boundaries.
    const auto tape = m_reg->tape();
    // The receipt total 35484 kopecks must appear on the tape as "ИТОГ =354.84"; the next line
    // ties the two together.
    QVERIFY(std::any_of(tape.begin(), tape.end(), [](const TapeLine &l) { return l.text == QStringLiteral("ИТОГ =354.84"); }));
    QCOMPARE(total, 35484);
}

void TestReceiptRegisters::zReportClearsTheShiftOnly()
{
    // -1 would mean a refused call; the real change is 25.16.
    QVERIFY(makeReceipt() >= 0);
    const qint64 total = cash(116);
    // The X report must leave shift registers untouched, checked on the shift total 116.
    QCOMPARE(call(MethodId::PrintReportWithoutCleaning), 0);
    QCOMPARE(cash(116), total);   // the X report clears nothing
    QCOMPARE(call(MethodId::PrintReportWithCleaning), 0);
    // Shift registers, plain and extended, all read zero after the Z report.
    for (int shiftRegister : {0, 64, 76, 100, 116, 245, 4096, 4231, 4243})
        QCOMPARE(cash(shiftRegister), 0);
    QCOMPARE(ops(116), 0);
    QCOMPARE(ops(185), 0);
    // Lasting sums and counts survive the Z report.
    QCOMPARE(cash(4294), FixtureReceipt + total);
    QCOMPARE(cash(4306), 200);
    QCOMPARE(ops(196), 2);
    QVERIFY(cash(240) > 0);   // the drawer keeps its cash
    const auto plain = run(*m_reg, MethodId::FNGetNonClearableSumm);
    QCOMPARE(output(plain, PropId::Summ1).toLongLong() / 100, FixtureReceipt + total);
    // The next receipt adds to the lasting sums.
    QCOMPARE(call(MethodId::OpenSession), 0);
    QVERIFY(makeReceipt() >= 0);
    // The lasting sum grows by a second 354.84, while the shift total restarts with just this
    // receipt.
    QCOMPARE(cash(4294), FixtureReceipt + 2 * total);
    QCOMPARE(cash(116), total);
}

void TestReceiptRegisters::goodsDatabase()
{
    // Stores ware 7: 25.00, department 4, tax group 6, name "Чай".
    QCOMPARE(call(MethodId::UpdateWare, {{PropId::WareCode, 7}, {PropId::Department, 4}, {PropId::Price, money(2500)},
                                         {PropId::StringForPrinting, QStringLiteral("Чай")}, {PropId::Tax1, 6},
                                         {PropId::Tax2, 0}, {PropId::Tax3, 0}, {PropId::Tax4, 0}}),
             0);
    const auto read = run(*m_reg, MethodId::ReadWare, props({{PropId::WareCode, 7}}));
    QCOMPARE(read.resultCode, 0);
    QCOMPARE(output(read, PropId::StringForPrinting).toString(), QStringLiteral("Чай"));
    QCOMPARE(output(read, PropId::Price).toLongLong(), 2500 * 100);
    QCOMPARE(output(read, PropId::Tax1).toInt(), 6);

    // Registered by code: the ware's price and department, the call's quantity.
    QCOMPARE(call(MethodId::Sale, {{PropId::UseWareCode, true}, {PropId::WareCode, 7}, {PropId::Quantity, 2.0},
                                   {PropId::Price, money(1)}, {PropId::Department, 1}}),
             0);
    // While the receipt is open the sale sits in the receipt register, and the shift register
    // stays zero.
    auto regs = run(*m_reg, MethodId::GetWareBaseCashRegs, props({{PropId::WareCode, 7}}));
    QCOMPARE(output(regs, PropId::RegSaleRec).toLongLong() / 100, 5000);
    QCOMPARE(output(regs, PropId::RegSaleSession).toLongLong(), 0);
    // A ware in the open receipt cannot be removed.
    QCOMPARE(call(MethodId::RemoveWare, {{PropId::WareCode, 7}}), model::goodserror::WareInReceipt);
    QCOMPARE(call(MethodId::CloseCheck, {{PropId::Summ1, money(5000)}}), 0);
    QCOMPARE(cash(3), 5000);   // department 4
    // Closing moves the 50.00 from the receipt register to the shift register.
    regs = run(*m_reg, MethodId::GetWareBaseCashRegs, props({{PropId::WareCode, 7}}));
    QCOMPARE(output(regs, PropId::RegSaleRec).toLongLong(), 0);
    QCOMPARE(output(regs, PropId::RegSaleSession).toLongLong() / 100, 5000);
    QCOMPARE(call(MethodId::PrintWareReport), 0);
    // The Z report clears the ware's shift register; afterwards removal succeeds and reading
    // reports the ware gone.
    QCOMPARE(call(MethodId::PrintReportWithCleaning), 0);
    regs = run(*m_reg, MethodId::GetWareBaseCashRegs, props({{PropId::WareCode, 7}}));
    QCOMPARE(output(regs, PropId::RegSaleSession).toLongLong(), 0);
    QCOMPARE(call(MethodId::RemoveWare, {{PropId::WareCode, 7}}), 0);
    QCOMPARE(call(MethodId::ReadWare, {{PropId::WareCode, 7}}), model::goodserror::NoSuchWare);
}

void TestReceiptRegisters::zReportBufferAndCopy()
{
    QVERIFY(makeReceipt() >= 0);
    // The copy prints the marker once, and the total line appears twice: original plus copy.
    QCOMPARE(call(MethodId::RepeatDocument), 0);
    auto tape = m_reg->tape();
    // Captures the tape by reference, so reassigning tape later makes count see the new contents.
    const auto count = [&tape](const QString &text) {
        return std::count_if(tape.begin(), tape.end(), [&](const TapeLine &l) { return l.kind == QStringLiteral("text") && l.text == text; });
    };
    QCOMPARE(count(QStringLiteral("КОПИЯ ЧЕКА")), 1);
    QCOMPARE(count(QStringLiteral("ИТОГ =354.84")), 2);

    const qint64 before = static_cast<qint64>(m_reg->tape().size());
    // The buffered Z report closes the shift at once but adds no tape lines until printed from the
    // buffer.
    QCOMPARE(call(MethodId::PrintZReportInBuffer), 0);
    QCOMPARE(static_cast<qint64>(m_reg->tape().size()), before);   // nothing printed yet
    QCOMPARE(cash(116), 0);                                         // but the shift is closed
    QCOMPARE(call(MethodId::PrintZReportFromBuffer), 0);
    tape = m_reg->tape();
    QCOMPARE(count(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")), 1);
    // Printing empties the buffer, so a second print is refused.
    QCOMPARE(call(MethodId::PrintZReportFromBuffer), model::receipterror::ZBufferEmpty);
}

void TestReceiptRegisters::closingsOfTheOlderKind()
{
    const auto sale = [this](qint64 kopecks) {
        return call(MethodId::Sale, {{PropId::Price, money(kopecks)}, {PropId::Quantity, 1.0}, {PropId::Department, 1}});
    };
    // Belarusian: 100.00 less 10 % less 5.00 plus 2.00 = 87.00, paid 100.00.
    QCOMPARE(sale(10000), 0);
    // 100.00 less 10 % is 90.00, less 5.00 is 85.00, plus 2.00 is 87.00. The change is 100.00 -
    // 87.00 = 13.00, hence 1300.
    auto r = run(*m_reg, MethodId::CloseCheckBel,
                 props({{PropId::Summ1, money(10000)}, {PropId::DiscountOnCheck, 10.0}, {PropId::DiscountValue, money(500)},
                        {PropId::ChargeValue, money(200)}}));
    QCOMPARE(r.resultCode, 0);
    QCOMPARE(output(r, PropId::Change).toLongLong() / 100, 1300);
    QCOMPARE(cash(116), 8700);
    // With KPK: the check value comes back.
    QCOMPARE(sale(5000), 0);
    // The check value is returned as an 8-character string.
    r = run(*m_reg, MethodId::CloseCheckWithKPK, props({{PropId::Summ1, money(5000)}, {PropId::DiscountOnCheck, 0.0}}));
    QCOMPARE(r.resultCode, 0);
    QCOMPARE(output(r, PropId::KPKStr).toString().size(), 8);
    // Sixteen payments: the extra types add to their own registers.
    QCOMPARE(sale(3000), 0);
    // Payment Summ16 of 30.00 lands in extended register 4096 + 15, alongside cash at 4096.
    r = run(*m_reg, MethodId::CloseCheckEx, props({{PropId::Summ1, money(0)}, {PropId::Summ16, money(3000)}}));
    QCOMPARE(r.resultCode, 0);
    QCOMPARE(cash(4096 + 15), 3000);
    // An excisable sale and its storno.
    QCOMPARE(call(MethodId::ExcisableOperation, {{PropId::OperationType, 0}, {PropId::ExciseCode, 1}, {PropId::Price, money(700)},
                                                 {PropId::Department, 1}, {PropId::BarCode, QStringLiteral("46")}}),
             0);
    // Type 17 is refused in this sale receipt.
    QCOMPARE(call(MethodId::ExcisableOperation, {{PropId::OperationType, 17}, {PropId::ExciseCode, 1}, {PropId::Price, money(700)}}),
             model::receipterror::WrongReceiptType);
    // A storno takes back a position of the same price: none of 3.00 was sold.
    QCOMPARE(call(MethodId::ExcisableOperation, {{PropId::OperationType, 16}, {PropId::ExciseCode, 1}, {PropId::Price, money(300)}}),
             model::receipterror::DepartmentShort);
    // The matching 7.00 storno succeeds, so the subtotal returns to zero.
    QCOMPARE(call(MethodId::ExcisableOperation, {{PropId::OperationType, 16}, {PropId::ExciseCode, 1}, {PropId::Price, money(700)}}),
             0);
    const auto sub = run(*m_reg, MethodId::CheckSubTotal);
    QCOMPARE(output(sub, PropId::Summ1).toLongLong() / 100, 0);
}

void TestReceiptRegisters::callsOutOfOrder_data()
{
    using namespace model::receipterror;
    QTest::addColumn<bool>("receiptOpen");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("expected");
    // The method is stored as an int and cast back in callsOutOfOrder.
    QTest::newRow("close without receipt") << false << int(MethodId::CloseCheck) << ReceiptClosed;
    QTest::newRow("subtotal without receipt") << false << int(MethodId::CheckSubTotal) << ReceiptClosed;
    QTest::newRow("discount without receipt") << false << int(MethodId::Discount) << ReceiptClosed;
    QTest::newRow("copy with nothing printed") << false << int(MethodId::RepeatDocument) << NoDocumentToRepeat;
    QTest::newRow("Z buffer empty") << false << int(MethodId::PrintZReportFromBuffer) << ZBufferEmpty;
    QTest::newRow("cash in with receipt open") << true << int(MethodId::CashIncome) << ReceiptOpen;
    QTest::newRow("open twice") << true << int(MethodId::OpenCheck) << ReceiptOpen;
    QTest::newRow("purchase in a sale") << true << int(MethodId::Buy) << WrongReceiptType;
    // With a receipt open, a 10.00 sale sits in department 1, so a 50.00 storno there exceeds it.
    QTest::newRow("storno past department") << true << int(MethodId::Storno) << DepartmentShort;
    // No discount was given in the open receipt, so taking back 50.00 would make discounts
    // negative.
    QTest::newRow("discount storno past discounts") << true << int(MethodId::StornoDiscount) << NegativeDiscount;
    QTest::newRow("report with receipt open") << true << int(MethodId::PrintDepartmentReport) << ReceiptOpen;
    QTest::newRow("copy with receipt open") << true << int(MethodId::RepeatDocument) << ReceiptOpen;
}

void TestReceiptRegisters::callsOutOfOrder()
{
    QFETCH(bool, receiptOpen);
    QFETCH(int, method);
    QFETCH(int, expected);
    if (receiptOpen)
        QCOMPARE(call(MethodId::Sale, {{PropId::Price, money(1000)}, {PropId::Quantity, 1.0}, {PropId::Department, 1}}), 0);
    // Every row gets the same properties, and only the expected result code differs.
    QCOMPARE(call(static_cast<MethodId>(method), {{PropId::Price, money(5000)}, {PropId::Quantity, 1.0}, {PropId::Department, 1},
                                                  {PropId::Summ1, money(5000)}, {PropId::CheckType, 0}}),
             expected);
}

// Writes the state directly, bypassing receipts. 196607 = 2 * 65536 + 65535, so registers 185 and
// 186 read 65535 and 2. 0xFFFF0001 reads 1 low, with its high half coming back as -1.
void TestReceiptRegisters::operationRegisterPairs()
{
    // 196607 receipts: low 16 bits 65535, high 2; past 2^31 the high part is negative.
    QVERIFY(m_reg->modify([](RegisterState &s) {
        s.operationRegisters[185] = 196607;
        s.operationRegisters[196] = qint64(0xFFFF0001);
    }));
    QCOMPARE(ops(185), 65535);
    QCOMPARE(ops(186), 2);
    QCOMPARE(ops(196), 1);
    QCOMPARE(ops(197), -1);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestReceiptRegisters)
#include "tst_receiptregisters.moc"
