// Receipts through the emulated register: an old receipt and a fiscal-drive
// receipt agree in their counters, the drive's document and the tape; calls
// out of order answer their codes; the receipt lives between calls; the X and
// Z reports read and clear the shift's counters.
#include "EmulatorCalls.h"
#include "KassioTestEnv.h"
#include "FnFixture.h"

#include "common/Tlv.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QFile>
#include <QtTest>

using namespace emu;
using kassio::MethodId;
using kassio::PropId;
using emutest::output;
using emutest::money;
using emutest::props;
using emutest::run;

namespace {

// Numbers from 4096 up are read with GetCashRegEx and lower ones with GetCashReg. The contents are
// divided by 100 so they compare in the units passed to money(): 510.00 comes back as 51000. A
// failed call returns -1, which matches no expected value, so the comparison fails instead of
// passing silently.
qint64 cashRegister(EmulatedRegister &reg, int n)
{
    const MethodId m = n >= 4096 ? MethodId::GetCashRegEx : MethodId::GetCashReg;
    const auto r = run(reg, m, props({{PropId::RegisterNumber, n}}));
    return r.resultCode == 0 ? output(r, PropId::ContentsOfCashRegister).toLongLong() / 100 : -1;
}

// Returns -1 when the call fails, so a wrong register number shows up as a failed comparison
// rather than as a zero count.
int operationRegister(EmulatedRegister &reg, int n)
{
    const auto r = run(reg, MethodId::GetOperationReg, props({{PropId::RegisterNumber, n}}));
    return r.resultCode == 0 ? output(r, PropId::ContentsOfOperationRegister).toInt() : -1;
}

} // namespace

class TestReceipts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One environment serves every test; each test gets its own state file through init().
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    // Runs after every test, including ones that failed part way, and reports the violations found
    // in the state file as the failure message.
    void cleanup() { QVERIFY2(emutest::violations(m_file).isEmpty(), qPrintable(emutest::violations(m_file))); }
    void bothGenerationsAgree();
    void sentTagsGoIntoTheDocument();
    void callsOutOfOrder();
    void receiptLivesBetweenCalls();
    void xAndZReports();

private:
    std::unique_ptr<KassioTestEnv> m_env;
    QString m_file;
    std::unique_ptr<EmulatedRegister> m_reg;
};

// Each test starts from a fresh state file with a fiscalized register and an open shift.
void TestReceipts::init()
{
    // The previous register is destroyed before its file is deleted, so the old instance lets go
    // of the file before a new one opens the same path.
    m_reg.reset();
    m_file = m_env->path(QStringLiteral("receipts.db"));
    QFile::remove(m_file);
    m_reg = std::make_unique<EmulatedRegister>(m_file);
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
    QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0);
}

void TestReceipts::bothGenerationsAgree()
{
    EmulatedRegister &reg = *m_reg;
    // The drive's last document number before this test; the two receipts below must take the next
    // two numbers.
    const quint32 before = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime()).lastDocumentNumber();

    // Old receipt: 45.50 x 2 in department 1 and 120.00 in department 2, 250.00 in cash.
    QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(4550)}, {PropId::Quantity, 2.0}, {PropId::Department, 1},
                                             {PropId::Tax1, 1}, {PropId::StringForPrinting, QStringLiteral("Хлеб")}}))
                 .resultCode,
             0);
    // No Quantity is given here, and the expected 12000 in register 1 below counts this line once.
    QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(12000)}, {PropId::Department, 2}, {PropId::Tax1, 2},
                                             {PropId::StringForPrinting, QStringLiteral("Сыр")}}))
                 .resultCode,
             0);
    // The subtotal is 45.50 x 2 + 120.00 = 211.00, so 21100.
    const auto subtotal = run(reg, MethodId::CheckSubTotal);
    QCOMPARE(output(subtotal, PropId::Summ1).toLongLong(), money(21100).toLongLong());
    // Paying 250.00 against 211.00 leaves 39.00 change.
    const auto old = run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(25000)}}));
    QCOMPARE(old.resultCode, 0);
    QCOMPARE(output(old, PropId::Change).toLongLong(), money(3900).toLongLong());

    // Fiscal-drive receipt: 99.99 x 3 at 20%, rounded down by 0.97, paid 100.00 cash and 200.00 by card.
    QCOMPARE(run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, money(9999)}, {PropId::Quantity, 3.0},
                                                    {PropId::Tax1, 1}, {PropId::StringForPrinting, QStringLiteral("Кофе")}}))
                 .resultCode,
             0);
    // The lines come to 99.99 x 3 = 299.97, and the rounding of 0.97 takes that to 299.00. Cash
    // 100.00 plus card 200.00 is 300.00, so the change is 1.00, which is 100.
    const auto fnClose = run(reg, MethodId::FNCloseCheckEx,
                             props({{PropId::Summ1, money(10000)}, {PropId::Summ2, money(20000)}, {PropId::RoundingSumm, 97}}));
    QCOMPARE(fnClose.resultCode, 0);
    QCOMPARE(output(fnClose, PropId::Change).toLongLong(), money(100).toLongLong());

    // Counters: 211.00 + 299.00 of sales; the drawer keeps the cash less change.
    QCOMPARE(cashRegister(reg, 116), 51000);
    // Register 116 holds 211.00 + 299.00 = 510.00 over 2 operations.
    QCOMPARE(operationRegister(reg, 116), 2);
    // 9100 is the 45.50 x 2 line and 29997 is the 99.99 x 3 line before rounding; the 120.00 line
    // appears alone in register 1.
    QCOMPARE(cashRegister(reg, 0), 9100 + 29997);
    QCOMPARE(cashRegister(reg, 1), 12000);
    // 21100 is the 250.00 cash less 39.00 change, and 9900 is the 100.00 cash less 1.00 change.
    QCOMPARE(cashRegister(reg, 240), 21100 + 9900);
    // Only the 200.00 card payment reaches 101 and 4233.
    QCOMPARE(cashRegister(reg, 101), 20000);
    QCOMPARE(cashRegister(reg, 4231), 51000);
    QCOMPARE(cashRegister(reg, 4233), 20000);
    // 123450 + 51000 adds this test's 510.00 to the sum from the fixture.
    const auto nonClearable = run(reg, MethodId::FNGetNonClearableSumm);
    // The fixture's receipt of 1234.50 came first.
    QCOMPARE(output(nonClearable, PropId::Summ1).toLongLong(), money(123450 + 51000).toLongLong());

    // The drive's documents: two receipts with their sums in TLV.
    const FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    // The document number returned by FNCloseCheckEx must be the drive's newest document.
    QCOMPARE(fn.lastDocumentNumber(), before + 2);
    QCOMPARE(output(fnClose, PropId::DocumentNumber).toUInt(), before + 2);
    // Receipt totals in TLV use the same units as money(), while the stored document's sum is 100
    // times larger. The first receipt has two Item tags and the second has one.
    const qint64 totals[] = {21100, 29900};
    for (quint32 i = 0; i < 2; ++i) {
        const auto d = fn.find(before + 1 + i);
        QVERIFY(d);
        QCOMPARE(d->type, fdtype::Receipt);
        QCOMPARE(d->sum, totals[i] * 100);
        const auto body = kassio::tlv::decode(d->body);
        QVERIFY(body);
        qint64 total = -1;
        int items = 0;
        for (const auto &t : *body) {
            if (t.tag == kassio::tag::Total)
                total = static_cast<qint64>(t.toUInt());
            items += t.tag == kassio::tag::Item;
        }
        QCOMPARE(total, totals[i]);
        QCOMPARE(items, i == 0 ? 2 : 1);
    }
    // The fiscal sign reported by the call must equal the one stored in the drive's document.
    QCOMPARE(output(fnClose, PropId::FiscalSign).toUInt(), fn.find(before + 2)->fiscalSign);

    // The tape: both receipts with their totals, the change and the drive's numbers.
    const QString tape = tapeText(reg.tape());
    // Each expected line is searched anywhere in the tape; on a miss the whole tape is printed
    // with the failure.
    for (const QString &line : {QStringLiteral("ИТОГ =211.00"), QStringLiteral("СДАЧА =39.00"), QStringLiteral("ИТОГ =299.00"),
                                QStringLiteral("ОКРУГЛЕНИЕ =0.97"), QStringLiteral("БЕЗНАЛИЧНЫМИ =200.00"),
                                QStringLiteral("ФД %1 ФП %2").arg(before + 2).arg(fn.find(before + 2)->fiscalSign),
                                QStringLiteral("[end КАССОВЫЙ ЧЕК]")})
        QVERIFY2(tape.contains(line), qPrintable(line + QStringLiteral("\n") + tape));
}

// A tag bound to the operation goes into its position, one for the document
// into the document.
void TestReceipts::sentTagsGoIntoTheDocument()
{
    EmulatedRegister &reg = *m_reg;
    // Opens the receipt on its first call and adds a 1.00 position each time.
    const auto position = [&](const QString &name) {
        return run(reg, MethodId::FNOperation, props({{PropId::CheckType, 1}, {PropId::Price, money(100)},
                                                      {PropId::StringForPrinting, name}}))
            .resultCode;
    };
    // FNSendTagOperation binds the tag to the latest position, and FNSendTag binds it to the
    // document.
    const auto sendTag = [&](MethodId m, int number, const QString &text) {
        return run(reg, m, props({{PropId::TagNumber, number}, {PropId::TagType, kassio::tlv::typecode::Text},
                                  {PropId::TagValueStr, text}}))
            .resultCode;
    };
    QCOMPARE(position(QStringLiteral("первый")), 0);
    QCOMPARE(sendTag(MethodId::FNSendTagOperation, kassio::tag::ItemExtra, QStringLiteral("к первому")), 0);
    // The document tag is sent between positions to show that it does not attach to the first
    // position.
    QCOMPARE(sendTag(MethodId::FNSendTag, kassio::tag::CustomerContact, QStringLiteral("+70000000000")), 0);
    QCOMPARE(position(QStringLiteral("второй")), 0);
    QCOMPARE(sendTag(MethodId::FNSendTagOperation, kassio::tag::ItemExtra, QStringLiteral("ко второму")), 0);
    // Two positions of 1.00 each, paid exactly with 2.00.
    const auto closed = run(reg, MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(200)}}));
    QCOMPARE(closed.resultCode, 0);

    const FiscalDrive fn = FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime());
    const auto d = fn.find(output(closed, PropId::DocumentNumber).toUInt());
    QVERIFY(d);
    const auto body = kassio::tlv::decode(d->body);
    QVERIFY(body);
    // Prints "(none)" when the member is missing, so a tag that went into the wrong position shows
    // up in the compared list.
    const auto memberText = [](const kassio::tlv::Tlv &t, int number) {
        const kassio::tlv::Tlv *m = t.member(number);
        return m ? m->toText() : QStringLiteral("(none)");
    };
    QStringList items, contact;
    for (const auto &t : *body) {
        if (t.tag == kassio::tag::Item)
            items << memberText(t, kassio::tag::ItemName) + u'/' + memberText(t, kassio::tag::ItemExtra);
        if (t.tag == kassio::tag::CustomerContact)
            contact << t.toText();
    }
    QCOMPARE(items, (QStringList{QStringLiteral("первый/к первому"), QStringLiteral("второй/ко второму")}));
    QCOMPARE(contact, QStringList{QStringLiteral("+70000000000")});
}

void TestReceipts::callsOutOfOrder()
{
    EmulatedRegister &reg = *m_reg;
    // With no receipt open, both closing and the subtotal answer 0x55.
    QCOMPARE(run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(100)}})).resultCode, 0x55);
    QCOMPARE(run(reg, MethodId::CheckSubTotal).resultCode, 0x55);
    QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(100)}})).resultCode, 0);
    // A sale receipt is open, so a Buy is refused with 0x49 and a cash income with 0x4A.
    QCOMPARE(run(reg, MethodId::Buy, props({{PropId::Price, money(100)}})).resultCode, 0x49);
    QCOMPARE(run(reg, MethodId::CashIncome, props({{PropId::Summ1, money(100)}})).resultCode, 0x4A);
    // 0.99 does not cover the 1.00 sale, so closing answers 0x45 and the receipt stays open.
    QCOMPARE(run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(99)}})).resultCode, 0x45);
    QCOMPARE(run(reg, MethodId::CancelCheck).resultCode, 0);
    // The cancel is counted in operation register 244.
    QCOMPARE(operationRegister(reg, 244), 1);
    // The drawer is empty, so even 0.01 cannot be paid out; receiptLivesBetweenCalls gets the same
    // code for a return.
    QCOMPARE(run(reg, MethodId::CashOutcome, props({{PropId::Summ1, money(1)}})).resultCode, 0x46);
    // A cancelled receipt adds nothing to register 116 and leaves no document open in the drive.
    QCOMPARE(cashRegister(reg, 116), 0);
    QCOMPARE(FiscalDrive::load(reg.snapshot(), QDateTime::currentDateTime()).currentDocument, fnopen::None);
}

// Another connection to the same state file sees the open receipt and
// closes it.
void TestReceipts::receiptLivesBetweenCalls()
{
    // A return receipt of 50.00 is opened, and the cash income refused with 0x4A shows that it is
    // open.
    QCOMPARE(run(*m_reg, MethodId::ReturnSale, props({{PropId::Price, money(5000)}})).resultCode, 0);
    QCOMPARE(run(*m_reg, MethodId::CashIncome, props({{PropId::Summ1, money(1)}})).resultCode, 0x4A);
    // The first register is destroyed before the second one opens the same file, so the receipt
    // can only come through the saved state.
    m_reg.reset();
    EmulatedRegister other(m_file);
    QCOMPARE(output(run(other, MethodId::CheckSubTotal), PropId::Summ1).toLongLong(), money(5000).toLongLong());
    // The drawer holds nothing to return from.
    QCOMPARE(run(other, MethodId::CloseCheck, props({{PropId::Summ1, money(5000)}})).resultCode, 0x46);
    // The failed close leaves the receipt open, so the subtotal still succeeds.
    QCOMPARE(run(other, MethodId::CheckSubTotal).resultCode, 0);
}

void TestReceipts::xAndZReports()
{
    EmulatedRegister &reg = *m_reg;
    // 10.00 is paid in, then a 5.00 sale is paid exactly.
    QCOMPARE(run(reg, MethodId::CashIncome, props({{PropId::Summ1, money(1000)}})).resultCode, 0);
    QCOMPARE(run(reg, MethodId::Sale, props({{PropId::Price, money(500)}})).resultCode, 0);
    QCOMPARE(run(reg, MethodId::CloseCheck, props({{PropId::Summ1, money(500)}})).resultCode, 0);
    // The report without cleaning is counted in register 245 and leaves the 5.00 of sales in
    // register 116.
    QCOMPARE(run(reg, MethodId::PrintReportWithoutCleaning).resultCode, 0);
    QCOMPARE(operationRegister(reg, 245), 1);
    QCOMPARE(cashRegister(reg, 116), 500);
    QVERIFY(tapeText(reg.tape()).contains(QStringLiteral("ПРИХОД: 1 =5.00")));

    // The report with cleaning prints the shift's 10.00 of income and then clears the shift
    // counters.
    QCOMPARE(run(reg, MethodId::PrintReportWithCleaning).resultCode, 0);
    QVERIFY(tapeText(reg.tape()).contains(QStringLiteral("ВНЕСЕНИЯ =10.00")));
    // The shift's counters are cleared; the drawer and the lasting sums stay.
    QCOMPARE(cashRegister(reg, 116), 0);
    QCOMPARE(operationRegister(reg, 245), 0);
    QCOMPARE(cashRegister(reg, 241), 0);
    QCOMPARE(cashRegister(reg, 4231), 0);
    // 1500 is the 10.00 paid in plus the 5.00 sale, and it survives the clearing.
    QCOMPARE(cashRegister(reg, 240), 1500);
    // The fixture's 1234.50 plus this test's 5.00.
    QCOMPARE(cashRegister(reg, 4294), 123450 + 500);   // after the fixture's receipt
    QCOMPARE(cashRegister(reg, 4356), 1000);
}

QTEST_GUILESS_MAIN(TestReceipts)
#include "tst_receipts.moc"
