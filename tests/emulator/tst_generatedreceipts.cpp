// Thousands of random receipts of both generations through the register:
// positions at every tax group and rate, storno, discounts and charges on
// positions and on the receipt, rounding, given taxes, every payment type,
// every kind of receipt. For each, the total and the change worked out here
// must be the register's, its document must add up (the verifier's receipt
// check), each rate's tax must be its positions' taxes rounded one by one,
// and the counters must equal the sums over the documents at the end.
//
// KASSIO_RECEIPTS sets how many (5000), KASSIO_RECEIPT_SEED the first seed;
// receipt i uses seed + i, and a failure names its seed so that one receipt
// can be replayed alone.
#include "EmulatorCalls.h"
#include "FnFixture.h"
#include "KassioTestEnv.h"

#include "common/Tlv.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"
#include "emulator/Verifier.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <array>
#include <random>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;
using emutest::money;
using emutest::output;
using emutest::props;
using emutest::run;

namespace {

constexpr PropId Sums[16] = {PropId::Summ1, PropId::Summ2,  PropId::Summ3,  PropId::Summ4,  PropId::Summ5,  PropId::Summ6,
                             PropId::Summ7, PropId::Summ8,  PropId::Summ9,  PropId::Summ10, PropId::Summ11, PropId::Summ12,
                             PropId::Summ13, PropId::Summ14, PropId::Summ15, PropId::Summ16};
constexpr PropId TaxValues[10] = {PropId::TaxValue1, PropId::TaxValue2, PropId::TaxValue3, PropId::TaxValue4, PropId::TaxValue5,
                                  PropId::TaxValue6, PropId::TaxValue7, PropId::TaxValue8, PropId::TaxValue9, PropId::TaxValue10};
// Percent of the drive's rates 1-10, and of the factory tax groups 1-6.
constexpr int RatePercent[11] = {0, 20, 10, 0, 0, 20, 10, 5, 7, 5, 7};
constexpr int GroupRate[7] = {0, 1, 2, 5, 6, 3, 4};

// Price (kopecks) times quantity (thousandths), to the kopeck, half up.
qint64 lineKopecks(qint64 price, qint64 thousandths) { return (price * thousandths + 500) / 1000; }

// The receipt as worked out here, alongside the calls that make it.
struct Line {
    qint64 price = 0;         // kopecks
    qint64 quantity = 0;      // thousandths left
    qint64 sum = 0;           // kopecks left, with its discounts and charges
    int department = 1;
    int group = 0;            // old calls
    int rate = 0;             // drive's calls, or the group's rate
    bool adjusted = false;
    bool givenTax = false;
};

struct Generated {
    std::vector<Line> lines;
    qint64 subtotal = 0;
    qint64 total = 0;
    qint64 change = 0;
    std::array<qint64, 11> givenTaxByRate{};   // a tax given at the close, by rate
    int kind = 0;                              // old CheckType order
    int refusedCode = 0;                       // the close is expected to be refused
};

class Generator
{
public:
    explicit Generator(quint64 seed) : m_rng(seed) {}

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }
    qint64 pick64(qint64 from, qint64 to) { return std::uniform_int_distribution<qint64>(from, to)(m_rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    std::mt19937_64 m_rng;
};

} // namespace

class TestGeneratedReceipts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void receiptsAddUp();

private:
    // Makes one receipt from 'seed'; false with 'why' when the register
    // disagrees with what was worked out here.
    bool oneReceipt(quint64 seed, QString &why);
    bool call(MethodId m, const kassio::PropList &p, QString &why, int expected = 0);
    qint64 lasting(int sign);   // the non-clearable total of a calculation sign, kopecks

    std::unique_ptr<KassioTestEnv> m_env;
    QString m_file;
    std::unique_ptr<EmulatedRegister> m_reg;
    std::array<qint64, 4> m_lastingBySign{};
    kassio::Reply m_last;
};

void TestGeneratedReceipts::initTestCase()
{
    m_env = std::make_unique<KassioTestEnv>();
    // Thousands of commits: on a memory file system when there is one.
    const QString shm = QStringLiteral("/dev/shm");
    m_file = QDir(shm).exists() && QFileInfo(shm).isWritable()
        ? QStringLiteral("%1/kassio-generated-%2.db").arg(shm).arg(QCoreApplication::applicationPid())
        : m_env->path(QStringLiteral("generated.db"));
    QFile::remove(m_file);
    m_reg = std::make_unique<EmulatedRegister>(m_file);
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
    QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0);
    QCOMPARE(run(*m_reg, MethodId::CashIncome, props({{PropId::Summ1, money(qint64(1) << 36)}})).resultCode, 0);
    // What the fixture's own receipt left in the non-clearable sums.
    for (int sign = 1; sign <= 4; ++sign)
        m_lastingBySign[static_cast<std::size_t>(sign - 1)] = lasting(sign);
}

qint64 TestGeneratedReceipts::lasting(int sign)
{
    const auto r = run(*m_reg, MethodId::GetCashRegEx, props({{PropId::RegisterNumber, 4294 + 13 * (sign - 1)}}));
    return output(r, PropId::ContentsOfCashRegister).toLongLong() / 100;
}

bool TestGeneratedReceipts::call(MethodId m, const kassio::PropList &p, QString &why, int expected)
{
    m_last = run(*m_reg, m, p);
    if (m_last.resultCode == expected)
        return true;
    why = QStringLiteral("%1 answered %2 %3, expected %4")
              .arg(QString::fromLatin1(kassio::methodName(m).data(), static_cast<qsizetype>(kassio::methodName(m).size())))
              .arg(m_last.resultCode)
              .arg(m_last.description)
              .arg(expected);
    return false;
}

bool TestGeneratedReceipts::oneReceipt(quint64 seed, QString &why)
{
    Generator g(seed);
    Generated r;
    r.kind = g.pick(0, 3);   // sale, purchase, sale return, purchase return
    const int sign = r.kind == 0 ? 1 : r.kind == 1 ? 3 : r.kind == 2 ? 2 : 4;
    const bool fiscalDriveCalls = g.chance(50);
    const MethodId oldCalls[] = {MethodId::Sale, MethodId::Buy, MethodId::ReturnSale, MethodId::ReturnBuy};

    const int positions = g.pick(1, 6);
    for (int i = 0; i < positions; ++i) {
        Line l;
        l.price = g.pick64(0, 99999);
        l.quantity = g.chance(60) ? 1000 * g.pick(1, 5) : g.pick(1, 10000);
        l.department = g.pick(1, 16);
        l.sum = lineKopecks(l.price, l.quantity);
        if (fiscalDriveCalls) {
            l.rate = g.pick(1, 10);
            kassio::PropList p = props({{PropId::CheckType, sign}, {PropId::Price, money(l.price)},
                                        {PropId::Quantity, l.quantity / 1000.0}, {PropId::Department, l.department},
                                        {PropId::Tax1, l.rate}, {PropId::StringForPrinting, QStringLiteral("Позиция %1").arg(i + 1)}});
            if (g.chance(15)) {
                l.sum = g.pick64(0, l.sum + 100);
                p.push_back({PropId::Summ1Enabled, true, true});
                p.push_back({PropId::Summ1, money(l.sum), true});
            }
            if (RatePercent[l.rate] && g.chance(15)) {
                l.givenTax = true;
                p.push_back({PropId::TaxValueEnabled, true, true});
                p.push_back({PropId::TaxValue, money(l.sum * RatePercent[l.rate] / (100 + RatePercent[l.rate])), true});
            }
            if (!call(MethodId::FNOperation, p, why))
                return false;
        } else {
            l.group = g.pick(0, 6);
            l.rate = GroupRate[l.group];
            if (!call(oldCalls[r.kind],
                      props({{PropId::Price, money(l.price)}, {PropId::Quantity, l.quantity / 1000.0}, {PropId::Department, l.department},
                             {PropId::Tax1, l.group}, {PropId::StringForPrinting, QStringLiteral("Позиция %1").arg(i + 1)}}),
                      why))
                return false;
            // Storno of part of it, and a discount or charge on it.
            if (g.chance(20)) {
                const qint64 q = g.chance(30) ? l.quantity : g.pick64(1, l.quantity);
                if (!call(MethodId::Storno,
                          props({{PropId::Price, money(l.price)}, {PropId::Quantity, q / 1000.0}, {PropId::Department, l.department},
                                 {PropId::Tax1, l.group}}),
                          why))
                    return false;
                l.sum = q == l.quantity ? 0 : l.sum - lineKopecks(l.price, q);
                l.quantity -= q;
            }
            if (l.quantity > 0 && g.chance(20)) {
                const bool isCharge = g.chance(50);
                const qint64 amount = isCharge ? g.pick64(1, 5000) : (l.sum > 0 ? g.pick64(1, l.sum) : 0);
                if (amount > 0) {
                    if (!call(isCharge ? MethodId::Charge : MethodId::Discount, props({{PropId::Summ1, money(amount)}}), why))
                        return false;
                    l.sum += isCharge ? amount : -amount;
                    l.adjusted = true;
                }
            }
        }
        r.lines.push_back(l);
    }
    std::erase_if(r.lines, [](const Line &l) { return l.quantity == 0; });
    for (const Line &l : r.lines)
        r.subtotal += l.sum;
    if (r.lines.empty()) {
        // Everything taken back: the register has nothing to close.
        return call(MethodId::CancelCheck, {}, why);
    }

    // The closing.
    std::array<qint64, 16> payments{};
    kassio::PropList close;
    MethodId closeCall = MethodId::FNCloseCheckEx;
    qint64 discount = 0, charge = 0, rounding = 0;
    if (fiscalDriveCalls) {
        // No rounding beside a position's own tax: it could take the
        // position below its tax.
        const bool ownTax = std::any_of(r.lines.begin(), r.lines.end(), [](const Line &l) { return l.givenTax; });
        rounding = ownTax ? 0 : std::min<qint64>(r.subtotal, g.chance(30) ? g.pick(0, 99) : 0);
        close.push_back({PropId::RoundingSumm, static_cast<int>(rounding), true});
        // A tax given for a rate whose positions carry none of their own:
        // the smallest turnover the rounding can leave, at most.
        std::array<qint64, 11> turnover{};
        std::array<bool, 11> fixed{};
        for (const Line &l : r.lines) {
            turnover[static_cast<std::size_t>(l.rate)] += l.sum;
            fixed[static_cast<std::size_t>(l.rate)] = fixed[static_cast<std::size_t>(l.rate)] || l.givenTax;
        }
        for (int rate = 1; rate <= 10; ++rate) {
            const auto i = static_cast<std::size_t>(rate);
            if (!RatePercent[rate] || fixed[i] || turnover[i] <= rounding || !g.chance(20))
                continue;
            r.givenTaxByRate[i] = g.pick64(1, (turnover[i] - rounding) * RatePercent[rate] / (100 + RatePercent[rate]) + 1);
            close.push_back({TaxValues[rate - 1], money(r.givenTaxByRate[i]), true});
        }
        // The sums of the 5% and 7% rates count only when said to be sent.
        close.push_back({PropId::AddTaxesEnabled, true, true});
    } else {
        const int which = g.pick(0, 3);
        closeCall = which == 0 ? MethodId::CloseCheck : which == 1 ? MethodId::CloseCheckEx : which == 2 ? MethodId::CloseCheckWithKPK
                                                                                                          : MethodId::CloseCheckBel;
        const int percent = g.chance(40) ? g.pick(0, 50) : 0;
        close.push_back({PropId::DiscountOnCheck, static_cast<double>(percent), true});
        discount = (r.subtotal * percent + 50) / 100;
        if (closeCall == MethodId::CloseCheckBel) {
            const qint64 more = g.chance(40) ? g.pick64(0, r.subtotal - discount) : 0;
            charge = g.chance(40) ? g.pick64(0, 10000) : 0;
            close.push_back({PropId::DiscountValue, money(more), true});
            close.push_back({PropId::ChargeValue, money(charge), true});
            discount += more;
        }
    }
    r.total = r.subtotal - discount + charge - rounding;
    // Payments: the non-cash ones within the total, cash for the rest and
    // some change.
    const int paymentTypes = closeCall == MethodId::CloseCheckEx || closeCall == MethodId::FNCloseCheckEx ? 16 : 4;
    qint64 left = r.total;
    for (int i = 1; i < paymentTypes; ++i)
        if (left > 0 && g.chance(25)) {
            payments[static_cast<std::size_t>(i)] = g.pick64(0, left);
            left -= payments[static_cast<std::size_t>(i)];
        }
    const qint64 extra = g.chance(50) ? g.pick64(0, 100000) : 0;
    payments[0] = left + extra;
    r.change = extra;
    for (int i = 0; i < paymentTypes; ++i)
        close.push_back({Sums[i], money(payments[static_cast<std::size_t>(i)]), true});
    if (!call(closeCall, close, why))
        return false;

    // What the register made of it.
    if (output(m_last, PropId::Change).toLongLong() != r.change * 100) {
        why = QStringLiteral("change %1, worked out %2").arg(output(m_last, PropId::Change).toLongLong() / 100).arg(r.change);
        return false;
    }
    const FiscalDrive fn = FiscalDrive::load(m_reg->snapshot(), QDateTime::currentDateTime());
    const FnDocument d = fn.documents.back();
    if (d.type != fdtype::Receipt || d.sum != r.total * 100) {
        why = QStringLiteral("document %1 of type %2 with total %3, worked out %4").arg(d.number).arg(d.type).arg(d.sum / 100).arg(r.total);
        return false;
    }
    const auto faults = verifyReceipt(d);
    if (!faults.empty()) {
        why = violationText(faults.front());
        return false;
    }
    // Each rate's tax: its positions' taxes, each worked out from its own
    // final sum, so within half a kopeck a position of the tax of the
    // rate's turnover; a tax given at the close exactly.
    const auto items = kassio::tlv::decode(d.body);
    std::array<qint64, 11> taxes{}, turnover{}, count{};
    int itemCount = 0;
    for (const auto &item : *items) {
        if (item.tag != kassio::tag::Item)
            continue;
        ++itemCount;
        const auto *rate = item.member(kassio::tag::VatRate);
        if (!rate)
            continue;
        // The document's rate codes list 0% and no VAT after 20/120 and 10/110.
        constexpr int RateOfCode[11] = {0, 1, 2, 5, 6, 3, 4, 7, 8, 9, 10};
        const auto code = static_cast<std::size_t>(rate->toUInt());
        if (code < 1 || code > 10)
            return why = QStringLiteral("rate code %1").arg(code), false;
        const auto i = static_cast<std::size_t>(RateOfCode[code]);
        turnover[i] += static_cast<qint64>(item.member(kassio::tag::ItemTotal)->toUInt());
        taxes[i] += static_cast<qint64>(item.member(kassio::tag::ItemVat)->toUInt());
        count[i] += 1;
    }
    if (itemCount != static_cast<int>(r.lines.size()))
        return why = QStringLiteral("%1 positions in the document, %2 left").arg(itemCount).arg(r.lines.size()), false;
    for (std::size_t i = 1; i <= 10; ++i) {
        if (r.givenTaxByRate[i]) {
            if (taxes[i] != r.givenTaxByRate[i])
                return why = QStringLiteral("rate %1: tax %2, given %3").arg(i).arg(taxes[i]).arg(r.givenTaxByRate[i]), false;
            continue;
        }
        const qint64 p = RatePercent[i];
        const bool anyGiven = std::any_of(r.lines.begin(), r.lines.end(), [&](const Line &l) { return l.givenTax && l.rate == int(i); });
        // |tax x (100 + p) - turnover x p| <= count x (100 + p) / 2
        if (!anyGiven && std::abs(taxes[i] * (100 + p) - turnover[i] * p) * 2 > count[i] * (100 + p))
            return why = QStringLiteral("rate %1: tax %2 of turnover %3").arg(i).arg(taxes[i]).arg(turnover[i]), false;
    }
    m_lastingBySign[static_cast<std::size_t>(sign - 1)] += r.total;
    return true;
}

void TestGeneratedReceipts::receiptsAddUp()
{
    const int receipts = qEnvironmentVariableIsSet("KASSIO_RECEIPTS") ? qEnvironmentVariableIntValue("KASSIO_RECEIPTS") : 5000;
    const quint64 firstSeed = qEnvironmentVariableIsSet("KASSIO_RECEIPT_SEED")
        ? qEnvironmentVariable("KASSIO_RECEIPT_SEED").toULongLong()
        : 20261213;
    for (int i = 0; i < receipts; ++i) {
        const quint64 seed = firstSeed + static_cast<quint64>(i);
        QString why;
        if (!oneReceipt(seed, why)) {
            run(*m_reg, MethodId::CancelCheck);
            QFAIL(qPrintable(QStringLiteral("receipt %1, seed %2 (KASSIO_RECEIPT_SEED=%2 KASSIO_RECEIPTS=1 replays it): %3")
                                 .arg(i + 1)
                                 .arg(seed)
                                 .arg(why)));
        }
        // A shift every few hundred receipts.
        if (i % 400 == 399) {
            QCOMPARE(run(*m_reg, MethodId::PrintReportWithCleaning).resultCode, 0);
            QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0);
        }
    }
    // The non-clearable sums are the receipts' totals, kind by kind.
    for (int sign = 1; sign <= 4; ++sign)
        QCOMPARE(lasting(sign), m_lastingBySign[static_cast<std::size_t>(sign - 1)]);
    m_reg.reset();
    const QString violations = emutest::violations(m_file);
    QFile::remove(m_file);
    QFile::remove(m_file + QStringLiteral("-wal"));
    QFile::remove(m_file + QStringLiteral("-shm"));
    QVERIFY2(violations.isEmpty(), qPrintable(violations));
}

QTEST_GUILESS_MAIN(TestGeneratedReceipts)
#include "tst_generatedreceipts.moc"
