// The register's arithmetic as a cash-register program meets it: discounts,
// charges, storno and rounding in the taxes and the document, given taxes
// checked against the sums, the tax table's rates, the registers the
// register names, and the inputs it refuses. Every expected figure is worked
// out by hand; the verifier checks each register the test leaves.
#include "EmulatorCalls.h"
#include "FnFixture.h"
#include "KassioTestEnv.h"

#include "common/Tlv.h"
#include "emulator/DeviceCatalog.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/model/Counters.h"

#include <QFile>
#include <QtTest>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;
using emutest::money;
using emutest::output;
using emutest::props;
using emutest::run;

namespace {

// A call to run, with the result code it should answer; most rows expect 0.
struct Call {
    MethodId method;
    kassio::PropList props;
    int code = 0;
};
using Calls = QList<Call>;

// What the register holds afterwards: a cash register or an extended one
// (kopecks), an operation register, or a sum tag of the last document
// (kopecks).
struct Expect {
    // Selects how registerValue reads the value: a cash register (or an extended one), an
    // operation register, or a tag of the last drive document.
    enum Where { Cash, Operation, DocumentSum } where;
    int number;
    qint64 value;
};
using Expects = QList<Expect>;

// Department 1 is fixed, and Tax1 carries the group. m lets the same builder produce Buy, Storno
// and the other old-style calls, and code sets the expected result.
Call sale(qint64 priceKopecks, double quantity, int group, const QString &name = QStringLiteral("Товар"),
          MethodId m = MethodId::Sale, int code = 0)
{
    return {m,
            props({{PropId::Price, money(priceKopecks)}, {PropId::Quantity, quantity}, {PropId::Department, 1},
                   {PropId::Tax1, group}, {PropId::StringForPrinting, name}}),
            code};
}

// A drive position with CheckType 1 and quantity 1. Tax1 carries the drive rate, not a group.
Call fnPosition(qint64 priceKopecks, int rate, const QString &name = QStringLiteral("Товар"), int code = 0)
{
    return {MethodId::FNOperation,
            props({{PropId::CheckType, 1}, {PropId::Price, money(priceKopecks)}, {PropId::Quantity, 1.0},
                   {PropId::Tax1, rate}, {PropId::StringForPrinting, name}}),
            code};
}

// The extra properties are appended after Summ1, in the same form props() produces.
Call fnClose(qint64 cashKopecks, std::initializer_list<std::pair<PropId, QVariant>> more = {}, int code = 0)
{
    kassio::PropList p = props({{PropId::Summ1, money(cashKopecks)}});
    for (const auto &[id, value] : more)
        p.push_back({id, value, true});
    return {MethodId::FNCloseCheckEx, p, code};
}

// Loads the drive from the register's snapshot and reads the tag from its last document, converted
// to kopecks. It expects at least one document to exist.
qint64 documentSum(EmulatedRegister &reg, int tag)
{
    const FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    return fn.documents.back().tag(tag).toString().toLongLong() / model::Kopeck;
}

// Picks the read call. Operation registers use GetOperationReg, and cash registers from
// ExtendedFirst up use GetCashRegEx. Cash values come back in kopecks, while operation values are
// raw counts. A failed read gives −1, so it fails any comparison that does not expect −1.
qint64 registerValue(EmulatedRegister &reg, const Expect &e)
{
    if (e.where == Expect::DocumentSum)
        return documentSum(reg, e.number);
    const bool cash = e.where == Expect::Cash;
    const MethodId m = !cash ? MethodId::GetOperationReg : e.number >= model::ExtendedFirst ? MethodId::GetCashRegEx : MethodId::GetCashReg;
    const auto r = run(reg, m, props({{PropId::RegisterNumber, e.number}}));
    if (r.resultCode != 0)
        return -1;
    return cash ? output(r, PropId::ContentsOfCashRegister).toLongLong() / model::Kopeck
                : output(r, PropId::ContentsOfOperationRegister).toLongLong();
}

} // namespace

// Lets the sums data table carry lists of calls and expectations.
Q_DECLARE_METATYPE(Calls)
Q_DECLARE_METATYPE(Expects)

class TestReceiptRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void cleanup();
    void sums_data();
    void sums();
    void taxTableOfAnOlderModel();
    void everyNamedRegisterIsKept();
    void printedLineAgreesWithItself();
    void documentRateCodes();

private:
    std::unique_ptr<KassioTestEnv> m_env;
    QString m_file;
    std::unique_ptr<EmulatedRegister> m_reg;
};

// Each test starts on a new file. The previous register is released first. The new one is
// fiscalised, a shift is opened, and money(100000000) adds 1,000,000.00 in cash, so purchases and
// returns can pay out.
void TestReceiptRules::init()
{
    m_reg.reset();
    m_file = m_env->freshPath(QStringLiteral("rules.db"));
    m_reg = std::make_unique<EmulatedRegister>(m_file);
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
    QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0);
    QCOMPARE(run(*m_reg, MethodId::CashIncome, props({{PropId::Summ1, money(100000000)}})).resultCode, 0);
}

// The register is released before the verifier reads the file, so every state it checks has
// already been written.
void TestReceiptRules::cleanup()
{
    m_reg.reset();
    QVERIFY2(emutest::violations(m_file).isEmpty(), qPrintable(emutest::violations(m_file)));
}

// Each row runs its calls in order, checking each one's code, and then reads every expectation.
void TestReceiptRules::sums_data()
{
    QTest::addColumn<Calls>("calls");
    QTest::addColumn<Expects>("expects");
    using E = Expect;
    // Closes with the old-style CloseCheck, putting the cash in Summ1 and appending any extras.
    const auto close = [](qint64 cash, std::initializer_list<std::pair<PropId, QVariant>> more = {}) {
        kassio::PropList p = props({{PropId::Summ1, money(cash)}});
        for (const auto &[id, value] : more)
            p.push_back({id, value, true});
        return Call{MethodId::CloseCheck, p};
    };

    // 10% off 100.00 at 20/120: the tax is that of 90.00.
    QTest::newRow("discount on the receipt in its taxes")
        << Calls{sale(10000, 1, 1), close(9000, {{PropId::DiscountOnCheck, 10.0}})}
        << Expects{{E::Cash, 76, 1500}, {E::DocumentSum, 1020, 9000}, {E::DocumentSum, 1102, 1500}, {E::Cash, 4237, 1500},
                   {E::Cash, 64, 1000}};
    // 150.00 less 20.00 plus 5.00: -15.00 spread as -10.00 and -5.00.
    QTest::newRow("absolute discount and charge of the Belarusian closing")
        << Calls{sale(10000, 1, 1), sale(5000, 1, 2),
                 {MethodId::CloseCheckBel,
                  props({{PropId::Summ1, money(13500)}, {PropId::DiscountValue, money(2000)}, {PropId::ChargeValue, money(500)}})}}
        << Expects{{E::DocumentSum, 1020, 13500}, {E::Cash, 76, 1500}, {E::Cash, 77, 409}, {E::DocumentSum, 1102, 1500},
                   {E::DocumentSum, 1103, 409}, {E::Cash, 64, 2000}, {E::Cash, 68, 500}};
    // 3 x 10.00 less one by storno, 5.55 less 0.50, then 5% of 25.05 (1.25)
    // spread as 1.00 and 0.25: 19.00 and 4.80.
    QTest::newRow("storno, position discount and receipt discount")
        << Calls{sale(1000, 3, 1),
                 sale(555, 1, 2),
                 sale(1000, 1, 1, QStringLiteral("Товар"), MethodId::Storno),
                 {MethodId::Discount, props({{PropId::Summ1, money(50)}})},
                 close(7000, {{PropId::DiscountOnCheck, 5.0}})}
        << Expects{{E::DocumentSum, 1020, 2380}, {E::DocumentSum, 1102, 317}, {E::DocumentSum, 1103, 44}, {E::Cash, 76, 317},
                   {E::Cash, 77, 44},          {E::Cash, 72, 1000},          {E::Cash, 64, 175}};
    // Rounding 0.99 off 99.99 leaves 99.00, and 99.00 × 20/120 = 16.50.
    QTest::newRow("rounding off the position")
        << Calls{fnPosition(9999, 1), fnClose(9900, {{PropId::RoundingSumm, 99}})}
        << Expects{{E::DocumentSum, 1020, 9900}, {E::DocumentSum, 1102, 1650}, {E::Cash, 4237, 1650}};
    // Code 0x09 refuses the closing. The refused receipt leaves the extended sums at 0.
    QTest::newRow("negative given tax refused")
        << Calls{fnPosition(10000, 1), fnClose(10000, {{PropId::TaxValue1, money(-100)}}, 0x09)}
        << Expects{{E::Cash, 4231, 0}, {E::Cash, 4237, 0}};
    // A given tax of 100.01 exceeds the 100.00 it is part of.
    QTest::newRow("given tax above the sum refused")
        << Calls{fnPosition(10000, 1), fnClose(10000, {{PropId::TaxValue1, money(10001)}}, 0x09)} << Expects{{E::Cash, 4231, 0}};
    // Rate 2 has no position in this receipt.
    QTest::newRow("given tax on a rate the receipt lacks refused")
        << Calls{fnPosition(10000, 1), fnClose(10000, {{PropId::TaxValue2, money(100)}}, 0x09)} << Expects{{E::Cash, 4231, 0}};
    // 16.00 given for rate 1 is taken whole across the 60.00 and 40.00 positions.
    QTest::newRow("given tax shared by the positions of its rate")
        << Calls{fnPosition(6000, 1), fnPosition(4000, 1), fnClose(10000, {{PropId::TaxValue1, money(1600)}})}
        << Expects{{E::DocumentSum, 1102, 1600}, {E::Cash, 4237, 1600}};
    // A 5% sum is given only with AddTaxesEnabled; without, the 5.00 in
    // 105.00 is worked out.
    QTest::newRow("5% sum without AddTaxesEnabled worked out")
        << Calls{fnPosition(10500, 7), fnClose(10500, {{PropId::TaxValue7, money(400)}})} << Expects{{E::Cash, 4118, 500}};
    // With AddTaxesEnabled the given 4.00 replaces the 5.00 that would otherwise be worked out.
    QTest::newRow("5% sum with AddTaxesEnabled taken")
        << Calls{fnPosition(10500, 7), fnClose(10500, {{PropId::TaxValue7, money(400)}, {PropId::AddTaxesEnabled, true}})}
        << Expects{{E::Cash, 4118, 400}};
    // The tax table's rate for group 1 changed to 10%: 110.00 carries 10.00.
    QTest::newRow("a rate written to the tax table")
        << Calls{{MethodId::WriteTable,
                  props({{PropId::TableNumber, 6}, {PropId::RowNumber, 1}, {PropId::FieldNumber, 1}, {PropId::ValueOfFieldInteger, 1000}})},
                 sale(11000, 1, 1),
                 close(11000)}
        << Expects{{E::Cash, 76, 1000}, {E::DocumentSum, 1102, 1000}};
    // Cash 243 starts from the fixture's 123450. Income adds 100.00 to it, and the 30.00 purchase
    // goes to 244.
    QTest::newRow("non-clearable sums of income and expense")
        << Calls{sale(10000, 1, 1), close(10000), sale(3000, 1, 1, QStringLiteral("Товар"), MethodId::Buy), close(3000)}
        << Expects{{E::Cash, 243, 123450 + 10000}, {E::Cash, 244, 3000}};
    // The fixture's six documents, shift 7, receipt 8, Z report 9, shift 10;
    // shift 2 closed.
    QTest::newRow("running document number and last closed shift")
        << Calls{sale(100, 1, 1), close(100), {MethodId::PrintReportWithCleaning, {}}, {MethodId::OpenSession, {}}}
        << Expects{{E::Operation, 240, 10}, {E::Operation, 243, 2}, {E::Cash, 243, 123450 + 100}};
    // A tag with no document open is refused with 0x02. The receipt that follows still closes
    // normally.
    QTest::newRow("tag with no document open refused")
        << Calls{{MethodId::FNSendTag,
                  props({{PropId::TagNumber, 1008}, {PropId::TagType, 7}, {PropId::TagValueStr, QStringLiteral("a@b.ru")}}), 0x02},
                 sale(100, 1, 1),
                 close(100)}
        << Expects{{E::DocumentSum, 1020, 100}};
    // 65 characters is one past the length and is refused with 0x09, while the open receipt stays
    // intact for the close.
    QTest::newRow("tag value past its length refused")
        << Calls{sale(100, 1, 1),
                 {MethodId::FNSendTag,
                  props({{PropId::TagNumber, 1008}, {PropId::TagType, 7}, {PropId::TagValueStr, QString(65, u'a')}}), 0x09},
                 close(100)}
        << Expects{{E::DocumentSum, 1020, 100}};
    // Both the old-style sale and the drive call refuse 129 characters with 0x33, so department 1
    // stays at 0.
    QTest::newRow("position names past 128 characters refused")
        << Calls{sale(100, 1, 1, QString(129, u'Я'), MethodId::Sale, 0x33), fnPosition(100, 1, QString(129, u'Я'), 0x33)}
        << Expects{{E::Cash, 0, 0}};
    // The refused Z report (0x4A) leaves the receipt open, so CheckSubTotal still succeeds.
    // Nothing closes, so 4231 stays at 0.
    QTest::newRow("Z report with a receipt open")
        << Calls{sale(100, 1, 1), {MethodId::PrintReportWithCleaning, {}, 0x4A}, {MethodId::CheckSubTotal, {}}}
        << Expects{{E::Cash, 4231, 0}};
    // 10.555 is taken as 10.56, as the register keeps prices in kopecks.
    QTest::newRow("price to the kopeck")
        << Calls{{MethodId::Sale, props({{PropId::Price, QVariant::fromValue<qint64>(105550)}, {PropId::Quantity, 1.0},
                                         {PropId::Department, 1}, {PropId::Tax1, 1}, {PropId::StringForPrinting, QStringLiteral("Т")}})},
                 close(1056)}
        << Expects{{E::DocumentSum, 1020, 1056}, {E::Cash, 0, 1056}};
    // The old-style Sale refuses 0.0004 with 0x62, while the drive call in
    // printedLineAgreesWithItself accepts it.
    QTest::newRow("quantity below a thousandth refused")
        << Calls{sale(10000, 0.0004, 1, QStringLiteral("Товар"), MethodId::Sale, 0x62)} << Expects{{E::Cash, 0, 0}};
}

// Stops at the first call whose code differs and reports it with its 1-based index, its code and
// its description. Expectations are read only after every call has run.
void TestReceiptRules::sums()
{
    QFETCH(Calls, calls);
    QFETCH(Expects, expects);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const auto reply = run(*m_reg, calls[i].method, calls[i].props);
        QVERIFY2(reply.resultCode == calls[i].code,
                 qPrintable(QStringLiteral("call %1: %2 %3").arg(i + 1).arg(reply.resultCode).arg(reply.description)));
    }
    for (const Expect &e : expects)
        QVERIFY2(registerValue(*m_reg, e) == e.value,
                 qPrintable(QStringLiteral("%1 %2: %3, expected %4").arg(int(e.where)).arg(e.number).arg(registerValue(*m_reg, e)).arg(e.value)));
}

// A register of the older kind taxes at the rates of its own table: 18%.
void TestReceiptRules::taxTableOfAnOlderModel()
{
    // Takes the last model in the catalogue that has no fiscal drive.
    int olderModel = 0;
    for (const ModelDef &m : models())
        if (!m.hasFiscalDrive)
            olderModel = m.id;
    QVERIFY(olderModel);
    const QString file = m_env->freshPath(QStringLiteral("older.db"));
    EmulatedRegister reg(file);
    // The file is reset to that model, so the tax table is the model's own and not the fixture's.
    QVERIFY(reg.factoryReset(olderModel));
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    // 118.00 in group 1 at 18% carries 118.00 × 18/118 = 18.00.
    QCOMPARE(run(reg, sale(11800, 1, 1).method, sale(11800, 1, 1).props).resultCode, 0);
    QCOMPARE(run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(11800)}})).resultCode, 0);
    QCOMPARE(registerValue(reg, {Expect::Cash, 76, 0}), 1800);
}

// Every register the register names is kept, answered from the register's
// own counters, or listed as not kept with its reason; and a day of every
// kind of receipt, payment, tax and cash operation moves each kept one.
void TestReceiptRules::everyNamedRegisterIsKept()
{
    // Works on the register init prepared, which is fiscalised, with a shift open and cash in the
    // drawer.
    EmulatedRegister &reg = *m_reg;
    using model::Bank;
    // A shift closed before, and cash to pay purchases and returns from.
    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    // The shift reopens after the Z report, and the next line tops up the drawer again.
    QCOMPARE(run(reg, MethodId::OpenSession).resultCode, 0);
    QCOMPARE(run(reg, MethodId::CashIncome, props({{PropId::Summ1, money(100000000)}})).resultCode, 0);
    // Receipts of all four kinds at every hour of the day, each with a
    // position in every department and tax group, one at every drive rate,
    // a storno, a discount and a charge, paid in all sixteen ways.
    for (int hour = 0; hour < 24; ++hour) {
        const QDateTime now = QDateTime::currentDateTime();
        // The offset in milliseconds moves the register's clock to half past the hour of today, so
        // each receipt falls in its own hour.
        QVERIFY(reg.setClockOffset(now.msecsTo(QDateTime(now.date(), QTime(hour, 30)))));
        // kind steps through the four receipt kinds, one per hour.
        const int kind = hour % 4;   // sale, purchase, sale return, purchase return
        // The calculation sign of the operation serves as the drive call's CheckType.
        const int sign = model::calculationSign(static_cast<model::Operation>(kind));
        // The old-style calls, in the same order as the kinds.
        const MethodId oldCall[] = {MethodId::Sale, MethodId::Buy, MethodId::ReturnSale, MethodId::ReturnBuy};
        // Each kind its own price, so sales and their returns do not cancel out.
        const qint64 price = 10000 * (kind + 1);
        // Two in the last department: the storno takes one back.
        for (int d = 1; d <= 17; ++d)
            QCOMPARE(run(reg, oldCall[kind], props({{PropId::Price, money(price)}, {PropId::Quantity, 1.0}, {PropId::Department, std::min(d, 16)},
                                                   {PropId::Tax1, (std::min(d, 16) - 1) % 6 + 1}, {PropId::StringForPrinting, QStringLiteral("Т")}}))
                         .resultCode,
                     0);
        // One drive position at each of rates 1 to 10.
        for (int rate = 1; rate <= 10; ++rate)
            QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, sign}, {PropId::Price, money(price)}, {PropId::Quantity, 1.0},
                                                           {PropId::Tax1, rate}, {PropId::StringForPrinting, QStringLiteral("Т")}}))
                         .resultCode,
                     0);
        // Department 16 with group (16 − 1) % 6 + 1 = 4 matches the second position sold there, so
        // the storno finds it.
        QCOMPARE(run(reg, MethodId::Storno, props({{PropId::Price, money(price)}, {PropId::Quantity, 1.0}, {PropId::Department, 16},
                                                 {PropId::Tax1, 4}}))
                     .resultCode,
                 0);
        // A discount of 1.00 and, on the next line, a charge of 2.00.
        QCOMPARE(run(reg, MethodId::Discount, props({{PropId::Summ1, money(100)}})).resultCode, 0);
        QCOMPARE(run(reg, MethodId::Charge, props({{PropId::Summ1, money(200)}})).resultCode, 0);
        // 100,000.00 in cash covers every receipt, so change is given. Each other payment kind
        // carries 10.00.
        kassio::PropList pay;
        const PropId sums[] = {PropId::Summ1, PropId::Summ2,  PropId::Summ3,  PropId::Summ4,  PropId::Summ5,  PropId::Summ6,
                               PropId::Summ7, PropId::Summ8,  PropId::Summ9,  PropId::Summ10, PropId::Summ11, PropId::Summ12,
                               PropId::Summ13, PropId::Summ14, PropId::Summ15, PropId::Summ16};
        for (std::size_t i = 0; i < 16; ++i)
            pay.push_back({sums[i], money(i == 0 ? 10000000 : 1000), true});
        QCOMPARE(run(reg, MethodId::FNCloseCheckEx, pay).resultCode, 0);
    }
    // A cash outcome, a receipt cancelled after one sale, and an X report also move their
    // registers.
    QCOMPARE(run(reg, MethodId::CashOutcome, props({{PropId::Summ1, money(100)}})).resultCode, 0);
    QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(100)}, {PropId::Quantity, 1.0}})).resultCode, 0);
    QCOMPARE(run(reg, MethodId::CancelCheck).resultCode, 0);
    QCOMPARE(run(reg, MethodId::PrintReportWithoutCleaning).resultCode, 0);

    const std::vector<model::RegisterRef> mapped = model::mappedRegisters();
    const auto isMapped = [&](model::RegisterRef r) { return std::find(mapped.begin(), mapped.end(), r) != mapped.end(); };
    // A register counts as not kept only if its listed reason is a non-empty string.
    const auto notKept = [](model::RegisterRef r) {
        const auto list = model::registersNotKept();
        return std::any_of(list.begin(), list.end(), [&](const model::NotKept &n) { return n.reg == r && n.reason && *n.reason; });
    };
    // The second register of each pair is skipped.
    const auto highOfPair = [](int n) {
        return std::any_of(std::begin(model::PairedRegisters), std::end(model::PairedRegisters), [&](const auto &p) { return p[1] == n; });
    };
    // Registers whose names contain this marker are skipped.
    const QString reserved = QStringLiteral("(резерв)");
    // Groups 5 and 6 carry 0% and no tax in the factory table: their tax
    // stays 0 however much is sold.
    const auto untaxedGroup = [](bool cash, int n) { return cash && n >= 76 && n < 100 && (n - 76) % 6 >= 4; };
    QStringList unkept, unmoved;
    // A register is unkept if it is not mapped, not answered from counters, not the high one of a
    // pair and not listed with a reason. A kept register is unmoved if it reads 0. A failed read
    // gives −1, so it does not count as unmoved.
    const auto walk = [&](Bank bank, int first, int last) {
        for (int n = first; n <= last; ++n) {
            const bool cash = bank == Bank::Cash;
            const QString name = cash ? (n >= model::ExtendedFirst ? model::extendedRegisterName(n) : cashRegisterName(n))
                                      : operationRegisterName(n);
            if (name.contains(reserved))
                continue;
            const model::RegisterRef r{bank, n};
            // These two operation registers come from the register's own counters, not from the
            // map.
            const bool answered = !cash && (n == model::RunningDocumentRegister || n == model::LastClosedShiftRegister);
            if (!isMapped(r) && !answered && !highOfPair(n) && !notKept(r))
                unkept << QStringLiteral("%1 %2 %3").arg(cash ? QStringLiteral("C") : QStringLiteral("O")).arg(n).arg(name);
            else if (!notKept(r) && !highOfPair(n) && !untaxedGroup(cash, n)
                     && registerValue(reg, {cash ? Expect::Cash : Expect::Operation, n, 0}) == 0)
                unmoved << QStringLiteral("%1 %2 %3").arg(cash ? QStringLiteral("C") : QStringLiteral("O")).arg(n).arg(name);
        }
    };
    // The base cash bank, the extended cash range and the operation bank are each walked in full.
    walk(Bank::Cash, 0, 255);
    walk(Bank::Cash, model::ExtendedFirst, model::ExtendedLast);
    walk(Bank::Operation, 0, 255);
    QVERIFY2(unkept.isEmpty(), qPrintable(unkept.join(u'\n')));
    QVERIFY2(unmoved.isEmpty(), qPrintable(unmoved.join(u'\n')));
}

// A price past the kopeck is taken to the kopeck and a quantity in
// millionths printed in full, so a printed line never contradicts itself.
void TestReceiptRules::printedLineAgreesWithItself()
{
    // Works on the register init prepared, with a shift open.
    EmulatedRegister &reg = *m_reg;
    // A raw qint64, not money(), is used so the price can fall between kopecks. It is taken to the
    // kopeck as 10.56, as in the "price to the kopeck" row.
    QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, QVariant::fromValue<qint64>(105550)},
                                                    {PropId::Quantity, 1.0}, {PropId::Tax1, 1}, {PropId::StringForPrinting, QStringLiteral("А")}}))
                 .resultCode,
             0);
    // 0.0004 × 100.00 = 0.04, and the quantity prints with all four decimals.
    QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, money(10000)}, {PropId::Quantity, 0.0004},
                                                    {PropId::Tax1, 1}, {PropId::StringForPrinting, QStringLiteral("Б")}}))
                 .resultCode,
             0);
    // 10.56 + 0.04 = 10.60 is paid in cash.
    QCOMPARE(run(reg, MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(1060)}})).resultCode, 0);
    const QString tape = tapeText(reg.tape());
    QVERIFY2(tape.contains(QStringLiteral("1.000 X 10.56 =10.56")), qPrintable(tape));
    QVERIFY2(tape.contains(QStringLiteral("0.0004 X 100.00 =0.04")), qPrintable(tape));
}

// The document writes each rate by the code of its VAT rate tag: 20/120 is
// 3 and 0% is 5 there, where the calls number them 5 and 3.
void TestReceiptRules::documentRateCodes()
{
    // Works on the register init prepared, with a shift open.
    EmulatedRegister &reg = *m_reg;
    // Positions are sent at call rates 5, 3 and 1, in that order.
    for (int rate : {5, 3, 1})
        QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, money(1000)}, {PropId::Quantity, 1.0},
                                                        {PropId::Tax1, rate}}))
                     .resultCode,
                 0);
    // Three positions of 10.00 each.
    QCOMPARE(run(reg, MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(3000)}})).resultCode, 0);
    const FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    // The last document's body is decoded as TLV.
    const auto items = kassio::tlv::decode(fn.documents.back().body);
    QVERIFY(items);
    QList<int> codes;
    // Collects the VatRate member of each Item in document order. The expected list maps call rate
    // 5 to code 3 and 3 to 5, while 1 stays 1.
    for (const auto &item : *items)
        if (item.tag == kassio::tag::Item)
            codes << static_cast<int>(item.member(kassio::tag::VatRate)->toUInt());
    QCOMPARE(codes, (QList<int>{3, 5, 1}));
}

QTEST_GUILESS_MAIN(TestReceiptRules)
#include "tst_receiptrules.moc"
