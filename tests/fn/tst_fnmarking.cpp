// The emulated drive's work with marked goods: codes recognised and checked
// (with the drive's key, and by the marking system when it answers), the
// check buffer's states, a checked code accepted into the next position of
// a receipt, the notification the drive forms from it, read in blocks and
// confirmed with its CRC; fractions, tags bound to a position, the
// correction receipt with positions and tags rendered as TLV.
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

namespace {

// Codes of the shapes a scanner gives: GTIN and serial, then the key's
// number (AI 91) and the check value (AI 92) of 44 or 88 characters, or the
// short check value of AI 93.
QByteArray dataMatrix(const QByteArray &gtin, const QByteArray &serial, const QByteArray &tail)
{
    return "01" + gtin + "21" + serial + "\x1d" + tail;
}
const QByteArray Km44 = dataMatrix("04600439931256", "5Kk+0", "91EE06\x1d" "92" + QByteArray(44, 'A'));
const QByteArray Km88 = dataMatrix("04600439931263", "Xy7-2", "91EE07\x1d" "92" + QByteArray(88, 'B'));
const QByteArray KmWithoutKey = dataMatrix("04600439931270", "Qz", "92" + QByteArray(44, 'C'));
const QByteArray Km93 = dataMatrix("04600439931287", "abc", "93Zx9q");
const QByteArray Ean13 = "4600439931256";

// The check value of a notification worked out here on its own: the
// protocol's CRC-16/CCITT-FALSE over its bytes 1-2 and 5 to the end.
quint16 expectedCrc(const QByteArray &n)
{
    const QByteArray covered = n.left(2) + n.mid(4);
    return kassio::crc16CcittFalse(covered.constData(), covered.size());
}

const kassio::tlv::Tlv *find(const std::vector<kassio::tlv::Tlv> &items, int number)
{
    for (const auto &t : items)
        if (t.tag == number)
            return &t;
    return nullptr;
}

} // namespace

class TestFnMarking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<KassioTestEnv>(); }
    void init();
    void cleanup();
    void checkPaths_data();
    void checkPaths();
    void checkBufferStates();
    void markedReceiptAndNotification();
    void notificationBlocksAndConfirmation();
    void positionBoundTagsNeedAPosition();
    void fractions_data();
    void fractions();
    void correctionReceiptWithPositions();
    void tagAsTlv();

private:
    FiscalDrive drive() const { return FiscalDrive::load(m_reg->snapshot(), QDateTime::currentDateTime()); }
    void openShift();
    kassio::Reply check(const QByteArray &code, int status = 1, const QString &quantityTlv = {});
    // Checks and accepts a code, then sells it in a position of 'price' kopecks.
    void sellMarked(const QByteArray &code, qint64 price);
    int closeReceipt(qint64 cash);
    std::vector<kassio::tlv::Tlv> lastDocumentTlv() const;

    std::unique_ptr<KassioTestEnv> m_env;
    std::unique_ptr<EmulatedRegister> m_reg;
    QString m_path;
    int m_file = 0;
};

void TestFnMarking::init()
{
    m_reg.reset();
    m_path = m_env->path(QStringLiteral("marking%1.db").arg(++m_file));
    QFile::remove(m_path);
    m_reg = std::make_unique<EmulatedRegister>(m_path);
    QVERIFY(fnfixture::FiscalizeRegister(*m_reg));
}

void TestFnMarking::cleanup()
{
    m_reg.reset();
    QVERIFY2(emutest::violations(m_path).isEmpty(), qPrintable(emutest::violations(m_path)));
}

void TestFnMarking::openShift() { QCOMPARE(run(*m_reg, MethodId::OpenSession).resultCode, 0); }

kassio::Reply TestFnMarking::check(const QByteArray &code, int status, const QString &quantityTlv)
{
    return run(*m_reg, MethodId::FNCheckItemBarcode,
               props({{PropId::BarCode, QString::fromLatin1(code)}, {PropId::ItemStatus, status}, {PropId::TLVDataHex, quantityTlv}}));
}

void TestFnMarking::sellMarked(const QByteArray &code, qint64 price)
{
    QCOMPARE(check(code).resultCode, 0);
    QCOMPARE(run(*m_reg, MethodId::FNAcceptMakringCode).resultCode, 0);
    const auto r = run(*m_reg, MethodId::FNOperation,
                       props({{PropId::CheckType, 1}, {PropId::Price, money(price)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 1},
                              {PropId::PaymentTypeSign, 4}, {PropId::PaymentItemSign, 33},
                              {PropId::StringForPrinting, QStringLiteral("Товар с КМ")}}));
    QCOMPARE(r.resultCode, 0);
}

int TestFnMarking::closeReceipt(qint64 cash)
{
    return run(*m_reg, MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(cash)}, {PropId::TaxType, 1}})).resultCode;
}

std::vector<kassio::tlv::Tlv> TestFnMarking::lastDocumentTlv() const
{
    const FnDocument d = drive().documents.back();
    const auto items = kassio::tlv::decode(d.body);
    return items.value_or(std::vector<kassio::tlv::Tlv>{});
}

void TestFnMarking::checkPaths_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<int>("markingType2");
    QTest::addColumn<int>("localResult");
    QTest::addColumn<int>("localError");
    QTest::addColumn<int>("serverError");
    QTest::addColumn<int>("serverStatus");
    // With the marking system out of reach the drive waits out its time
    // (255) and the result holds its own check only.
    QTest::newRow("KM-44, no marking system") << Km44 << false << 4 << 3 << 0 << 255 << 0x03;
    QTest::newRow("KM-44, positive answer") << Km44 << true << 4 << 3 << 0 << 0 << 0x0F;
    QTest::newRow("KM-88, positive answer") << Km88 << true << 2 << 3 << 0 << 0 << 0x0F;
    // No key number: the drive cannot check it, the marking system finds it wrong.
    QTest::newRow("no AI 91, negative answer") << KmWithoutKey << true << 4 << 0 << 3 << 0 << 0x05;
    QTest::newRow("AI 93, not checked in the drive") << Km93 << false << 5 << 0 << 1 << 255 << 0x00;
    QTest::newRow("EAN-13, not subject") << Ean13 << true << 255 << 0 << 1 << 0 << 0x0F;
}

void TestFnMarking::checkPaths()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, serverAnswers);
    QFETCH(int, markingType2);
    QFETCH(int, localResult);
    QFETCH(int, localError);
    QFETCH(int, serverError);
    QFETCH(int, serverStatus);
    openShift();
    QVERIFY(fnfixture::ChangeDrive(*m_reg, [&](FiscalDrive &fn) { fn.marking.serverAnswers = serverAnswers; }));
    const auto r = check(code);
    QCOMPARE(r.resultCode, 0);
    QCOMPARE(output(r, PropId::MarkingType2).toInt(), markingType2);
    QCOMPARE(output(r, PropId::CheckItemLocalResult).toInt(), localResult);
    QCOMPARE(output(r, PropId::CheckItemLocalError).toInt(), localError);
    QCOMPARE(output(r, PropId::KMServerErrorCode).toInt(), serverError);
    QCOMPARE(output(r, PropId::KMServerCheckingStatus).toInt(), serverStatus);
    // The marking system's answer comes as its tags.
    const auto answer = kassio::tlv::decode(QByteArray::fromHex(output(r, PropId::TLVDataHex).toString().toLatin1()));
    QVERIFY(answer);
    QCOMPARE(answer->empty(), serverError != 0);
    QCOMPARE(drive().marking.checkStatus, serverError == 0 ? model::markcheck::AnswerReceived : model::markcheck::RequestMade);
}

// The buffer moves 1 -> 2 (sent) -> 3/4 (checked) -> 1 (accepted or
// declined); a call out of that order is the drive's 02h and changes nothing.
void TestFnMarking::checkBufferStates()
{
    openShift();
    QCOMPARE(run(*m_reg, MethodId::FNAcceptMakringCode).resultCode, 2);
    const auto sent = run(*m_reg, MethodId::FNSendItemBarcode, props({{PropId::BarCode, QString::fromLatin1(Km44)}}));
    QCOMPARE(sent.resultCode, 0);
    QCOMPARE(output(sent, PropId::MarkingType).toInt(), 0x444D);
    QCOMPARE(output(sent, PropId::MarkingTypeEx).toInt(), 3);
    QCOMPARE(output(sent, PropId::KMServerErrorCode).toInt(), -1);
    QCOMPARE(drive().marking.checkStatus, model::markcheck::CodeSent);
    QCOMPARE(check(Km44).resultCode, 0);
    // A checked code waits for its answer: no other code meanwhile.
    QCOMPARE(run(*m_reg, MethodId::FNSendItemBarcode, props({{PropId::BarCode, QString::fromLatin1(Km88)}})).resultCode, 2);
    QCOMPARE(run(*m_reg, MethodId::FNDeclineMarkingCode).resultCode, 0);
    QCOMPARE(drive().marking.saved.size(), 0u);
    QCOMPARE(check(Km88).resultCode, 0);
    QCOMPARE(run(*m_reg, MethodId::FNAcceptMakringCode).resultCode, 0);
    const auto status = run(*m_reg, MethodId::FNGetMarkingCodeWorkStatus);
    QCOMPARE(output(status, PropId::MCCheckStatus).toInt(), 1);
    QCOMPARE(output(status, PropId::MCCheckResultSavedCount).toInt(), 1);
    // Bad codes and statuses are refused before the buffer changes.
    QCOMPARE(run(*m_reg, MethodId::FNSendItemBarcode, props({{PropId::BarCode, QString()}})).resultCode, 9);
    QCOMPARE(run(*m_reg, MethodId::FNSendItemBarcode, props({{PropId::BarcodeHex, QStringLiteral("01 0G")}})).resultCode, 9);
    QCOMPARE(check(Km44, 5).resultCode, 9);
    QCOMPARE(check(Km44, 2).resultCode, 9); // a measured item needs its quantity
    QCOMPARE(drive().marking.checkStatus, model::markcheck::Idle);
    QCOMPARE(run(*m_reg, MethodId::FNMarkingClearBuffer).resultCode, 0);
    QCOMPARE(drive().marking.saved.size(), 0u);
}

// An accepted code goes with the next position: the receipt's document
// holds it with its check result and status, and the drive forms the
// notification of its sale.
void TestFnMarking::markedReceiptAndNotification()
{
    openShift();
    sellMarked(Km44, 15000);
    const auto during = run(*m_reg, MethodId::FNGetMarkingCodeWorkStatus);
    QCOMPARE(output(during, PropId::MCRealizationCount).toInt(), 1);
    QCOMPARE(output(during, PropId::MCNotificationStatus).toInt(), 1);
    QCOMPARE(output(during, PropId::MCCheckResultSavedCount).toInt(), 0);
    QCOMPARE(closeReceipt(15000), 0);

    const auto items = lastDocumentTlv();
    const kassio::tlv::Tlv *item = find(items, tag::Item);
    QVERIFY(item);
    QCOMPARE(item->member(tag::MarkingCode)->value, Km44);
    QCOMPARE(item->member(tag::MarkingCodeType)->toUInt(), 4u);
    QCOMPARE(item->member(tag::MarkCheckResult)->toUInt(), 3u);
    QCOMPARE(item->member(tag::AssignedStatus)->toUInt(), 1u);

    const FiscalDrive fn = drive();
    QCOMPARE(fn.marking.notifications.size(), 1u);
    const model::Notification &n = fn.marking.notifications.front();
    const auto body = kassio::tlv::decode(QByteArrayView(n.data).sliced(4));
    QVERIFY(body);
    QCOMPARE(find(*body, tag::DocumentNumber)->toUInt(), fn.lastDocumentNumber());
    QCOMPARE(find(*body, tag::FnSerial)->toText(), fn.serial);
    QCOMPARE(find(*body, tag::Item)->member(tag::MarkingCode)->value, Km44);
    QCOMPARE(static_cast<int>(static_cast<quint8>(n.data[0]) | static_cast<quint8>(n.data[1]) << 8), n.data.size() - 4);
    const quint16 stored = static_cast<quint8>(n.data[2]) | static_cast<quint8>(n.data[3]) << 8;
    QCOMPARE(stored, expectedCrc(n.data));
    // A receipt without codes forms none.
    QCOMPARE(run(*m_reg, MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(300)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 4}}))
                 .resultCode,
             0);
    QCOMPARE(closeReceipt(300), 0);
    QCOMPARE(drive().marking.notifications.size(), 1u);
}

// A notification longer than a block comes in blocks that continue each
// other; past its end the drive has no data; a wrong CRC is refused and the
// right one takes the notification out of the store.
void TestFnMarking::notificationBlocksAndConfirmation()
{
    openShift();
    for (int i = 0; i < 3; ++i)
        sellMarked(Km88, 1000 + i);
    QCOMPARE(closeReceipt(5000), 0);
    sellMarked(Km44, 700);
    QCOMPARE(closeReceipt(700), 0);

    const auto begin = run(*m_reg, MethodId::FNBeginReadNotifications);
    QCOMPARE(begin.resultCode, 0);
    QCOMPARE(output(begin, PropId::NotificationCount).toInt(), 2);
    const int first = output(begin, PropId::NotificationNumber).toInt();
    const int size = output(begin, PropId::NotificationSize).toInt();
    QVERIFY2(size > model::MarkingWork::BlockSize, "the notification must take several blocks");
    QByteArray data;
    for (int guard = 0; guard < 100 && data.size() < size; ++guard) {
        const auto block = run(*m_reg, MethodId::FNReadNotificationBlock);
        QCOMPARE(block.resultCode, 0);
        QCOMPARE(output(block, PropId::NotificationNumber).toInt(), first);
        QCOMPARE(output(block, PropId::DataOffset).toInt(), data.size());
        data += output(block, PropId::DataBlock).toByteArray();
    }
    QCOMPARE(data.size(), size);
    QCOMPARE(data, drive().marking.notifications.front().data);
    const auto exchange = run(*m_reg, MethodId::FNGetKMServerExchangeStatus);
    QCOMPARE(output(exchange, PropId::MessageState).toInt(), 2);
    QCOMPARE(output(exchange, PropId::MessageCount).toInt(), 2);
    // Past its end the next one follows from its first byte, and after the
    // last the drive has no data.
    const QByteArray second = drive().marking.notifications.back().data;
    QByteArray read;
    for (int guard = 0; guard < 100; ++guard) {
        const auto block = run(*m_reg, MethodId::FNReadNotificationBlock);
        if (block.resultCode == 8)
            break;
        QCOMPARE(block.resultCode, 0);
        QCOMPARE(output(block, PropId::NotificationNumber).toInt(), first + 1);
        QCOMPARE(output(block, PropId::DataOffset).toInt(), read.size());
        read += output(block, PropId::DataBlock).toByteArray();
    }
    QCOMPARE(read, second);

    const int crc = expectedCrc(data);
    const auto confirm = [this](int number, int checkSum) {
        return run(*m_reg, MethodId::FNConfirmNotificationRead,
                   props({{PropId::NotificationNumber, number}, {PropId::CheckSum, checkSum}}))
            .resultCode;
    };
    QCOMPARE(confirm(first, crc ^ 1), 9);
    QCOMPARE(confirm(first + 5, crc), 9);
    QCOMPARE(drive().marking.notifications.size(), 2u);
    QCOMPARE(confirm(first, crc), 0);
    const FiscalDrive fn = drive();
    QCOMPARE(fn.marking.notifications.size(), 1u);
    QCOMPARE(fn.marking.first()->number, static_cast<quint32>(first + 1));
    QCOMPARE(run(*m_reg, MethodId::FNReadNotificationBlock).resultCode, 8);
}

void TestFnMarking::positionBoundTagsNeedAPosition()
{
    openShift();
    QCOMPARE(run(*m_reg, MethodId::OpenCheck, props({{PropId::CheckType, 0}})).resultCode, 0);
    const auto tagOnPosition = [this] {
        return run(*m_reg, MethodId::FNSendTagOperation,
                   props({{PropId::TagNumber, tag::ItemExtra}, {PropId::TagType, 7}, {PropId::TagValueStr, QStringLiteral("доп")}}))
            .resultCode;
    };
    const auto productCode = [this] {
        return run(*m_reg, MethodId::FNSendItemCodeData,
                   props({{PropId::MarkingType, 0x450D}, {PropId::BarCode, QString::fromLatin1(Ean13)}}))
            .resultCode;
    };
    QCOMPARE(tagOnPosition(), 2);
    QCOMPARE(productCode(), 2);
    QCOMPARE(drive().pendingTags.size(), 0);
    QCOMPARE(run(*m_reg, MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(500)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 4}}))
                 .resultCode,
             0);
    QCOMPARE(tagOnPosition(), 0);
    QCOMPARE(productCode(), 0);
    QCOMPARE(closeReceipt(500), 0);
    const auto items = lastDocumentTlv();
    const kassio::tlv::Tlv *item = find(items, tag::Item);
    QVERIFY(item);
    QCOMPARE(item->member(tag::ItemExtra)->toText(), QStringLiteral("доп"));
    QCOMPARE(item->member(tag::ProductCode)->value, QByteArray("\x45\x0D", 2) + Ean13);
}

void TestFnMarking::fractions_data()
{
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("sum"); // kopecks
    QTest::newRow("a third of 100.00") << "1" << "3" << 0 << qint64(3333);
    QTest::newRow("two thirds, rounded half up") << "2" << "3" << 0 << qint64(6667);
    QTest::newRow("whole") << "7" << "7" << 0 << qint64(10000);
    QTest::newRow("more than whole") << "4" << "3" << 0x62 << qint64(0);
    QTest::newRow("zero denominator") << "1" << "0" << 0x62 << qint64(0);
    QTest::newRow("no number") << "x" << "3" << 0x62 << qint64(0);
}

void TestFnMarking::fractions()
{
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    QFETCH(int, result);
    QFETCH(qint64, sum);
    openShift();
    const auto r = run(*m_reg, MethodId::FNOperation,
                       props({{PropId::CheckType, 1}, {PropId::Price, money(10000)}, {PropId::Quantity, 5.0}, {PropId::Tax1, 4},
                              {PropId::DivisionalQuantity, true}, {PropId::Numerator, numerator},
                              {PropId::Denominator, denominator}}));
    QCOMPARE(r.resultCode, result);
    if (result != 0) {
        QCOMPARE(run(*m_reg, MethodId::CheckSubTotal).resultCode, 0x55); // nothing opened
        return;
    }
    QCOMPARE(closeReceipt(sum), 0);
    const auto items = lastDocumentTlv();
    QCOMPARE(find(items, tag::Total)->toUInt(), static_cast<quint64>(sum));
    // The quantity sent beside a fraction does not count: it is part of one item.
    QCOMPARE(kassio::tlv::valueText(*find(items, tag::Item)->member(tag::Quantity)), QStringLiteral("1.000000"));
    const kassio::tlv::Tlv *fraction = find(items, tag::Item)->member(tag::FractionalQuantity);
    QVERIFY(fraction);
    QCOMPARE(fraction->member(tag::Numerator)->toUInt(), numerator.toULongLong());
    QCOMPARE(fraction->member(tag::Denominator)->toUInt(), denominator.toULongLong());
}

// A correction receipt of the newer form takes positions and payments and is
// written as a correction receipt; the counters keep what they held.
void TestFnMarking::correctionReceiptWithPositions()
{
    openShift();
    const auto sales = [this] {
        return output(run(*m_reg, MethodId::FNGetNonClearableSumm), PropId::Summ1).toLongLong();
    };
    const qint64 before = sales();
    QCOMPARE(run(*m_reg, MethodId::FNOpenCheckCorrection, props({{PropId::CheckType, 0}})).resultCode, 0);
    QCOMPARE(drive().currentDocument, fnopen::CorrectionReceipt);
    QCOMPARE(run(*m_reg, MethodId::FNSendTag, props({{PropId::TagNumber, tag::CorrectionType}, {PropId::TagType, 0}, {PropId::TagValueInt, 1}}))
                 .resultCode,
             0);
    QCOMPARE(run(*m_reg, MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(2500)}, {PropId::Quantity, 2.0}, {PropId::Tax1, 1}}))
                 .resultCode,
             0);
    QCOMPARE(closeReceipt(5000), 0);
    const FnDocument d = drive().documents.back();
    QCOMPARE(d.type, fdtype::CorrectionReceipt);
    const auto items = lastDocumentTlv();
    QCOMPARE(find(items, tag::Total)->toUInt(), 5000u);
    QCOMPARE(find(items, tag::CorrectionType)->toUInt(), 1u);
    QCOMPARE(sales(), before);
}

void TestFnMarking::tagAsTlv()
{
    const auto render = [this](kassio::PropList inputs) {
        const auto r = run(*m_reg, MethodId::GetTagAsTLV, std::move(inputs));
        return r.resultCode == 0 ? output(r, PropId::TLVDataHex).toString() : QStringLiteral("error %1").arg(r.resultCode);
    };
    QCOMPARE(render(props({{PropId::TagNumber, tag::MeasureUnit}, {PropId::TagType, 0}, {PropId::TagValueInt, 11}})),
             QStringLiteral("3C0801000B"));
    QCOMPARE(render(props({{PropId::TagNumber, tag::Quantity}, {PropId::TagType, 11}, {PropId::TagValueFVLND, 1.5}})),
             QStringLiteral("FF03020001 0F").remove(QLatin1Char(' ')));
    QCOMPARE(run(*m_reg, MethodId::FNBeginSTLVTag, props({{PropId::TagNumber, tag::FractionalQuantity}})).resultCode, 0);
    for (const auto &[number, value] : {std::pair{tag::Numerator, "2"}, std::pair{tag::Denominator, "300"}})
        QCOMPARE(run(*m_reg, MethodId::FNAddTag,
                     props({{PropId::TagNumber, number}, {PropId::TagType, 3}, {PropId::TagValueVLN, QString::fromLatin1(value)}}))
                     .resultCode,
                 0);
    QCOMPARE(render(props({{PropId::TagNumber, tag::FractionalQuantity}, {PropId::TagType, 8}})),
             QStringLiteral("0B050B000D050100020E0502002C01"));
    // The composite is used up by its rendering.
    QCOMPARE(render(props({{PropId::TagNumber, tag::FractionalQuantity}, {PropId::TagType, 8}})), QStringLiteral("error 9"));
}

QTEST_GUILESS_MAIN(TestFnMarking)
#include "tst_fnmarking.moc"
