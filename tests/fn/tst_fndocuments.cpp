// The emulated drive's documents as data: each kind read back as TLV block
// by block after a request (and nothing without one), what FNFindDocument
// tells of a receipt, and raw TLV sent into a document or its position,
// checked against the tag dictionary.
#include "EmulatorCalls.h"
#include "FnFixture.h"
#include "KassioTestEnv.h"

#include "common/Tlv.h"
#include "emulator/EmulatedRegister.h"
#include "emulator/FiscalDrive.h"

#include <QFile>
#include <QtTest>

using namespace emu;
using emutest::money;
using emutest::output;
using emutest::props;
using emutest::run;
using kassio::MethodId;
using kassio::PropId;
namespace tag = kassio::tag;

class TestFnDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void cleanup();
    void everyDocumentReadsBackAsTlv();
    void receiptFoundWithItsShift();
    void sentTlv_data();
    void sentTlv();
    void ofdOutOfReach();
    void ofdDrainsTheQueue();

private:
    FiscalDrive drive() const { return FiscalDrive::load(m_reg->snapshot(), QDateTime::currentDateTime()); }
    int position(qint64 price, const QString &name = QStringLiteral("Товар"))
    {
        return run(*m_reg, MethodId::FNOperation,
                   props({{PropId::CheckType, 1}, {PropId::Price, money(price)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 1},
                          {PropId::StringForPrinting, name}}))
            .resultCode;
    }
    int close(qint64 cash) { return run(*m_reg, MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(cash)}})).resultCode; }
    QByteArray readTlv(quint32 number, int &blocks);

    std::unique_ptr<KassioTestEnv> m_env;
    std::unique_ptr<EmulatedRegister> m_reg;
    QString m_path;
    int m_file = 0;
};

void TestFnDocuments::init()
{
    m_reg.reset();
    m_path = m_env->path(QStringLiteral("documents%1.db").arg(++m_file));
    QFile::remove(m_path);
    m_reg = std::make_unique<EmulatedRegister>(m_path);
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
    QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0);
}

void TestFnDocuments::cleanup()
{
    m_reg.reset();
    QVERIFY2(emutest::violations(m_path).isEmpty(), qPrintable(emutest::violations(m_path)));
}

QByteArray TestFnDocuments::readTlv(quint32 number, int &blocks)
{
    blocks = 0;
    const auto request = run(*m_reg, MethodId::FNRequestFiscalDocumentTLV, props({{PropId::DocumentNumber, number}}));
    if (request.resultCode != 0)
        return {};
    QByteArray data;
    for (int guard = 0; guard < 1000; ++guard) {
        const auto block = run(*m_reg, MethodId::FNReadFiscalDocumentTLV, props({{PropId::DocumentNumber, number}}));
        if (block.resultCode == 8)
            break;
        if (block.resultCode != 0)
            return {};
        ++blocks;
        data += output(block, PropId::TLVData).toByteArray();
    }
    if (data.size() != output(request, PropId::DataLength).toInt())
        return {};
    return data;
}

// Documents of each kind the drive makes: registration, shift open, a
// receipt long enough for several blocks, a correction, shift close.
void TestFnDocuments::everyDocumentReadsBackAsTlv()
{
    // Nothing requested: no data at once.
    QCOMPARE(run(*m_reg, MethodId::FNReadFiscalDocumentTLV, props({{PropId::DocumentNumber, 1}})).resultCode, 8);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(position(100 + i, QStringLiteral("Позиция с длинным наименованием номер %1").arg(i)), 0);
    QCOMPARE(close(10000), 0);
    QCOMPARE(run(*m_reg, MethodId::FNOpenCheckCorrection, props({{PropId::CheckType, 0}})).resultCode, 0);
    QCOMPARE(position(500), 0);
    QCOMPARE(close(500), 0);
    QCOMPARE(run(*m_reg, MethodId::PrintReportWithCleaning).resultCode, 0);

    const FiscalDrive fn = drive();
    QSet<int> types;
    bool severalBlocks = false;
    for (quint32 n = 1; n <= fn.lastDocumentNumber(); ++n) {
        const FnDocument d = *fn.find(n);
        int blocks = 0;
        const QByteArray data = readTlv(n, blocks);
        QCOMPARE(data, d.body);
        QVERIFY2(kassio::tlv::decode(data), qPrintable(QStringLiteral("document %1 does not decode").arg(n)));
        types.insert(d.type);
        severalBlocks = severalBlocks || blocks > 1;
    }
    for (int type : {fdtype::Registration, fdtype::OpenSession, fdtype::Receipt, fdtype::CorrectionReceipt, fdtype::CloseSession})
        QVERIFY2(types.contains(type), qPrintable(QString::number(type)));
    QVERIFY(severalBlocks);
    // A number the drive has not reached.
    QCOMPARE(run(*m_reg, MethodId::FNRequestFiscalDocumentTLV, props({{PropId::DocumentNumber, 999}})).resultCode, 8);
}

void TestFnDocuments::receiptFoundWithItsShift()
{
    QCOMPARE(position(12345), 0);
    QCOMPARE(close(12345), 0);
    const FiscalDrive fn = drive();
    const auto found = run(*m_reg, MethodId::FNFindDocument, props({{PropId::DocumentNumber, fn.lastDocumentNumber()}}));
    QCOMPARE(found.resultCode, 0);
    QCOMPARE(output(found, PropId::DocumentType).toInt(), fdtype::Receipt);
    QCOMPARE(output(found, PropId::SessionNumber).toInt(), fn.sessionNumber);
    QVERIFY(fn.sessionNumber > 0);
}

void TestFnDocuments::sentTlv_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("operation");
    QTest::addColumn<int>("result");
    const QByteArray extra = kassio::tlv::encode(kassio::tlv::Tlv::text(tag::ReceiptExtra, QStringLiteral("ДОП-1")));
    const QByteArray itemExtra = kassio::tlv::encode(kassio::tlv::Tlv::text(tag::ItemExtra, QStringLiteral("партия")));
    QTest::newRow("document tag") << extra << false << 0;
    QTest::newRow("two tags at once") << extra + itemExtra << false << 0;
    QTest::newRow("position tag") << itemExtra << true << 0;
    QTest::newRow("cut short") << extra.left(extra.size() - 1) << false << 9;
    QTest::newRow("unknown tag") << QByteArray::fromHex("3930010001") << false << 9;
    QTest::newRow("longer than its tag takes")
        << kassio::tlv::encode(kassio::tlv::Tlv::text(tag::ReceiptExtra, QString(17, QLatin1Char('x')))) << false << 9;
    QTest::newRow("nothing") << QByteArray() << false << 9;
}

void TestFnDocuments::sentTlv()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, operation);
    QFETCH(int, result);
    const MethodId method = operation ? MethodId::FNSendTLVOperation : MethodId::FNSendTLV;
    QCOMPARE(run(*m_reg, MethodId::OpenCheck, props({{PropId::CheckType, 0}})).resultCode, 0);
    // Bound to a position, it needs one first.
    if (operation)
        QCOMPARE(run(*m_reg, method, props({{PropId::TLVData, data}})).resultCode, 2);
    QCOMPARE(position(700), 0);
    QCOMPARE(run(*m_reg, method, props({{PropId::TLVData, data}})).resultCode, result);
    QCOMPARE(close(700), 0);
    const auto items = kassio::tlv::decode(drive().documents.back().body);
    QVERIFY(items);
    // The bytes sent stand in the document as they came: in it or in its item.
    QByteArray where;
    for (const kassio::tlv::Tlv &t : *items)
        where += t.tag == tag::Item ? t.value : kassio::tlv::encode(t);
    QCOMPARE(where.contains(data) && !data.isEmpty(), result == 0);
}

// Out of reach (as a new register has it), the OFD leaves the documents
// queued; the first one ages and the drive's warning flag follows it.
void TestFnDocuments::ofdOutOfReach()
{
    // The fixture's documents are months old: let the OFD take them first.
    QVERIFY(m_reg->setOfd(true, 0));
    QCOMPARE(output(run(*m_reg, MethodId::FNGetUnconfirmedDocCount), PropId::DocumentCount).toInt(), 0);
    QVERIFY(m_reg->setOfd(false));
    QCOMPARE(position(100), 0);
    QCOMPARE(close(100), 0);
    const int queued = drive().unsentCount();
    QVERIFY(queued > 0);
    const auto status = run(*m_reg, MethodId::FNGetInfoExchangeStatus);
    QCOMPARE(output(status, PropId::InfoExchangeStatus).toInt(), 0x02);
    QCOMPARE(output(status, PropId::MessageCount).toInt(), queued);
    QCOMPARE(output(run(*m_reg, MethodId::FNGetUnconfirmedDocCount), PropId::DocumentCount).toInt(), queued);
    QCOMPARE(run(*m_reg, MethodId::FNGetOFDTicketByDocNumber, props({{PropId::DocumentNumber, drive().lastDocumentNumber()}})).resultCode, 8);
    const auto warnings = [this] { return output(run(*m_reg, MethodId::FNGetStatus), PropId::FNWarningFlags).toInt() & 0x08; };
    QCOMPARE(warnings(), 0);
    // A month and more later the first of them is overdue.
    const auto first = drive().firstUnsent();
    QVERIFY(first);
    const qint64 ahead = QDateTime::currentDateTime().msecsTo(first->time.addDays(FiscalDrive::OfdWarningDays + 1));
    QVERIFY(m_reg->setClockOffset(ahead));
    QCOMPARE(warnings(), 0x08);
    QCOMPARE(drive().unsentCount(), queued);
}

// Reachable with a delay, the OFD confirms each document that long after it
// was made, in order; its ticket gives the time and its fiscal sign.
void TestFnDocuments::ofdDrainsTheQueue()
{
    QCOMPARE(position(100), 0);
    QCOMPARE(close(100), 0);
    QVERIFY(m_reg->setOfd(true, 3600));
    // Not yet: the documents were made just now.
    QVERIFY(drive().unsentCount() > 0);
    QCOMPARE(output(run(*m_reg, MethodId::FNGetInfoExchangeStatus), PropId::InfoExchangeStatus).toInt(), 0x07);
    // Two hours on, every document has its ticket.
    QVERIFY(m_reg->setClockOffset(2 * 3600 * 1000));
    const auto status = run(*m_reg, MethodId::FNGetInfoExchangeStatus);
    QCOMPARE(output(status, PropId::InfoExchangeStatus).toInt(), 0x01);
    QCOMPARE(output(status, PropId::MessageCount).toInt(), 0);
    const FiscalDrive fn = drive();
    QCOMPARE(fn.unsentCount(), 0);
    const FnDocument last = fn.documents.back();
    QVERIFY(last.ofdTicket);
    const auto ticket = run(*m_reg, MethodId::FNGetOFDTicketByDocNumber, props({{PropId::DocumentNumber, last.number}}));
    QCOMPARE(ticket.resultCode, 0);
    QCOMPARE(output(ticket, PropId::FiscalSignOFD).toByteArray().size(), 18);
    const QDateTime when = output(ticket, PropId::Time).toDateTime();
    QVERIFY2(qAbs(when.secsTo(last.time.addSecs(3600))) <= 1, qPrintable(when.toString(Qt::ISODate)));
    // Out of reach again: a new document waits.
    QVERIFY(m_reg->setOfd(false));
    QCOMPARE(position(200), 0);
    QCOMPARE(close(200), 0);
    QVERIFY(m_reg->setClockOffset(4 * 3600 * 1000));
    QCOMPARE(output(run(*m_reg, MethodId::FNGetUnconfirmedDocCount), PropId::DocumentCount).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestFnDocuments)
#include "tst_fndocuments.moc"
