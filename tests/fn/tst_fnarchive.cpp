// The page "Архив ФН" driven through its widgets against the built-in
// emulator: the drive's archive of a range saved by the driver as binary or
// text, all or only receipts with a product code, and stopped half-way; the
// notifications of receipts with marking codes written to the notification
// file (read back here by a reader of its own, both CRCs worked out anew)
// and confirmed to the drive afterwards; a wrong stored CRC, the "not all"
// counts, a stop during confirmation; the proposed and chosen file names.
#include "BenchFixture.h"
#include "EmulatorCalls.h"
#include "EmulatorProcess.h"
#include "FnFixture.h"
#include "SeamAnswers.h"

#include "common/Tlv.h"
#include "driver/Helpers.h"
#include "testbench/pages/fn/FNArchive.h"
#include "testbench/pages/fn/NotificationArchive.h"

#include <QLabel>
#include <QSpinBox>
#include <QtEndian>

using namespace emu;
using emutest::money;
using emutest::output;
using emutest::props;
using emutest::run;
using kassio::MethodId;
using kassio::PropId;

namespace {

// Joins the parts with the prefixes 01 and 21. A 0x1D group separator byte then ends the
// variable-length serial before the tail.
QByteArray dataMatrix(const QByteArray &gtin, const QByteArray &serial, const QByteArray &tail)
{
    return "01" + gtin + "21" + serial + "\x1d" + tail;
}
// Two codes whose tails differ in length, 44 'A' against 88 'B', so their notifications differ in
// size.
const QByteArray Km44 = dataMatrix("04600439931256", "5Kk+0", "91EE06\x1d" "92" + QByteArray(44, 'A'));
const QByteArray Km88 = dataMatrix("04600439931263", "Xy7-2", "91EE07\x1d" "92" + QByteArray(88, 'B'));

// The checks of the files worked out here on their own, bit by bit.
quint32 crc32Of(QByteArrayView data)
{
    // Bitwise CRC-32 in its reflected form: start at all ones, shift right, and XOR 0xEDB88320
    // when the bit shifted out was 1. The result is complemented.
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= static_cast<quint8>(ch);
        // 0u - (crc & 1u) is all ones when the low bit is 1 and 0 otherwise, so the polynomial is
        // XORed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

quint16 crc16Of(QByteArrayView data)
{
    // MSB-first CRC-16 with polynomial 0x1021, starting at 0xFFFF with no final XOR; each byte
    // enters the top 8 bits.
    quint16 crc = 0xFFFF;
    for (const char ch : data) {
        crc ^= static_cast<quint16>(static_cast<quint8>(ch) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

// A notification as a drive forms it: length of the body, its CRC, the body.
QByteArray notification(const QByteArray &body)
{
    // A 4-byte little-endian header precedes the body. Bytes 0-1 hold the body's length and bytes
    // 2-3 a CRC-16 over the length bytes and the body, which leaves the CRC field itself out; a
    // 96-byte body gives 100 bytes.
    QByteArray n(4, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(body.size()), n.data());
    n += body;
    qToLittleEndian<quint16>(crc16Of(n.left(2) + n.mid(4)), n.data() + 2);
    return n;
}

// Read little-endian values at a byte offset without checking the size; each caller checks the
// length first.
quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// The notification archive file as another program reads it.
struct NotificationFile {
    // Fields follow the header in order. crc is worked out here, storedCrc is what the file says,
    // and recordsFit is false when the records do not fill the rest of the file exactly.
    QString title, program, rnm, serial;
    int ffd = 0;
    quint32 first = 0, last = 0, count = 0, storedCrc = 0, crc = 0;
    QList<QByteArray> records;
    bool recordsFit = true;
};

NotificationFile readNotificationFile(const QByteArray &f)
{
    NotificationFile r;
    // A file shorter than the 375-byte header gives every field its default.
    if (f.size() < 375)
        return r;
    // Title 0-65 and program 66-321 are in CP866, RNM 322-341 and serial 342-357 are Latin-1, and
    // the FFD byte is at 358. First, last, count and the stored CRC follow as 32-bit values at
    // 359, 363, 367 and 371.
    r.title = kassio::tlv::fromCp866(f.mid(0, 66));
    r.program = kassio::tlv::fromCp866(f.mid(66, 256));
    r.rnm = QString::fromLatin1(f.mid(322, 20));
    r.serial = QString::fromLatin1(f.mid(342, 16));
    r.ffd = static_cast<quint8>(f[358]);
    r.first = le32(f, 359);
    r.last = le32(f, 363);
    r.count = le32(f, 367);
    r.storedCrc = le32(f, 371);
    // The window the file's programs leave out: offsets 370-373.
    QByteArray zeroed = f;
    // The zeroing matters for byte 374, the stored CRC's last byte, which lies past the window. It
    // is checked as 0 whatever is stored there, so the checked data is bytes 0-369 followed by
    // byte 374 onward.
    zeroed.replace(371, 4, QByteArray(4, '\0'));
    r.crc = crc32Of(zeroed.left(370) + zeroed.mid(374));
    // Each record is a 16-bit tag that must be 201, a 16-bit length, then the data. A missing or
    // other tag stops with recordsFit false, and a length running past the end is cut by mid and
    // also clears recordsFit.
    for (int at = 375; at < f.size();) {
        if (at + 4 > f.size() || le16(f, at) != 201) {
            r.recordsFit = false;
            break;
        }
        const int length = le16(f, at + 2);
        r.records << f.mid(at + 4, length);
        at += 4 + length;
        r.recordsFit = r.recordsFit && at <= f.size();
    }
    return r;
}

// The binary archive as another program reads it.
struct ArchiveRecord {
    // One document of the binary archive: its number, type and TLV body.
    quint32 number = 0;
    int type = 0;
    QByteArray tlv;
};
struct BinaryArchive {
    bool valid = false;
    QList<ArchiveRecord> records;
};

BinaryArchive readBinaryArchive(const QByteArray &f)
{
    BinaryArchive a;
    // The layout is the magic "KARC", a 16-bit version 1 at 4, a 32-bit record count at 6 and
    // records from 10. A CRC-32 of everything before the last 4 bytes is stored in them, so 14
    // bytes is the empty archive.
    if (f.size() < 14 || !f.startsWith("KARC") || le16(f, 4) != 1)
        return a;
    if (le32(f, f.size() - 4) != crc32Of(f.left(f.size() - 4)))
        return a;
    const quint32 count = le32(f, 6);
    int at = 10;
    for (quint32 i = 0; i < count; ++i) {
        // Each record is a 32-bit number, a 16-bit type and a 32-bit length followed by that many
        // TLV bytes. A record head that would reach into the CRC leaves valid false.
        if (at + 10 > f.size() - 4)
            return a;
        ArchiveRecord r{le32(f, at), le16(f, at + 4), {}};
        const int length = static_cast<int>(le32(f, at + 6));
        r.tlv = f.mid(at + 10, length);
        at += 10 + length;
        a.records << r;
    }
    // Valid only if the records end exactly where the CRC begins, so extra or missing bytes show.
    a.valid = at == f.size() - 4;
    return a;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Empty both for a missing file and an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFnArchive : public QObject, BenchPageFixture<TfmFNArchive>
{
    Q_OBJECT
private slots:
    // Sets the default locale to Russian for the whole run, once before the first test function.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init();
    void cleanup() { Finish(); }

    void notificationFileWrittenAndConfirmed();
    void notificationFileLayout();
    void notificationsRefused_data();
    void notificationsRefused();
    void wrongStoredCrcWritesAndConfirmsNothing();
    void notAllCounts_data();
    void notAllCounts();
    void stopDuringConfirmationKeepsTheFile();
    void stopDuringReadingWritesNothing();
    void archiveRange_data();
    void archiveRange();
    void archiveStoppedHalfWayWritesNothing();
    void archiveSessionOnTheDrive();
    void archiveOverTcp();
    void proposedArchiveName_data();
    void proposedArchiveName();
    void readLastDocAndNotificationCount();

private:
    void openShift() { QCOMPARE(run(*Register(), MethodId::OpenSession).resultCode, 0); }
    // A receipt of 'items' items, each with a checked and accepted marking code.
    void sellMarked(const QByteArray &code, qint64 price, int items = 1);
    // A receipt of one item with the older product code (tag 1162).
    void sellWithProductCode();
    void sellPlain();
    void closeReceipt(qint64 cash);
    void confirmOnDrive(quint32 number);
    QString path(const QString &name) const { return FHome->filePath(name); }
    QString percent() const { return Control<QLabel>("lblPercent")->text(); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const TMessage &m : FMessages)
            texts << m.text;
        return texts;
    }
};

void TestFnArchive::init()
{
    // Each test function starts from a fresh emulator whose register is fiscalized, then opens the
    // window.
    QVERIFY(StartFresh());
    QVERIFY(fnfixture::FiscalizeRegister(*Register()));
    OpenWindow();
}

void TestFnArchive::sellMarked(const QByteArray &code, qint64 price, int items)
{
    // The handle from Register() is held while reg is used for the whole sale.
    const auto held = Register();
    auto &reg = *held;
    for (int i = 0; i < items; ++i) {
        // Each item is a barcode check with ItemStatus 1, its acceptance and the sale line. The
        // receipt is closed once, paid in cash for price × items.
        QCOMPARE(run(reg, MethodId::FNCheckItemBarcode,
                     props({{PropId::BarCode, QString::fromLatin1(code)}, {PropId::ItemStatus, 1}}))
                     .resultCode,
                 0);
        QCOMPARE(run(reg, MethodId::FNAcceptMakringCode).resultCode, 0);
        QCOMPARE(run(reg, MethodId::FNOperation,
                     props({{PropId::CheckType, 1}, {PropId::Price, money(price)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 1},
                            {PropId::PaymentTypeSign, 4}, {PropId::PaymentItemSign, 33},
                            {PropId::StringForPrinting, QStringLiteral("Товар с КМ")}}))
                     .resultCode,
                 0);
    }
    closeReceipt(price * items);
}

void TestFnArchive::sellWithProductCode()
{
    const auto held = Register();
    auto &reg = *held;
    QCOMPARE(run(reg, MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(500)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 1}}))
                 .resultCode,
             0);
    // Product-code data on the sold item; the archive text test expects tag 1162 only in this
    // receipt's document.
    QCOMPARE(run(reg, MethodId::FNSendItemCodeData,
                 props({{PropId::MarkingType, 0x450D}, {PropId::BarCode, QStringLiteral("4600439931256")}}))
                 .resultCode,
             0);
    closeReceipt(500);
}

void TestFnArchive::sellPlain()
{
    // A sale without any code, so its receipt forms no notification.
    QCOMPARE(run(*Register(), MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(300)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 4}}))
                 .resultCode,
             0);
    closeReceipt(300);
}

void TestFnArchive::closeReceipt(qint64 cash)
{
    // Pays the whole sum as Summ1.
    QCOMPARE(run(*Register(), MethodId::FNCloseCheckEx, props({{PropId::Summ1, money(cash)}, {PropId::TaxType, 1}})).resultCode, 0);
}

void TestFnArchive::confirmOnDrive(quint32 number)
{
    // A copy of the drive state read from the emulator.
    const FiscalDrive fn = Drive();
    const model::Notification *n = fn.marking.find(number);
    QVERIFY(n);
    // The CRC sent is worked out as in notification(), from the length bytes and the body with
    // bytes 2-3 left out.
    QCOMPARE(run(*Register(), MethodId::FNConfirmNotificationRead,
                 props({{PropId::NotificationNumber, static_cast<int>(number)},
                        {PropId::CheckSum, static_cast<int>(crc16Of(n->data.left(2) + n->data.mid(4)))}}))
                 .resultCode,
             0);
}

// Three receipts with codes: the file holds their notifications, read back
// field by field; then the drive has none left.
void TestFnArchive::notificationFileWrittenAndConfirmed()
{
    openShift();
    sellMarked(Km44, 15000);
    sellMarked(Km88, 2000, 3);
    sellPlain();
    sellMarked(Km44, 700);
    const std::vector<model::Notification> before = Drive().marking.notifications;
    QCOMPARE(before.size(), 3u);
    // The second notification, three items of the longer code in one receipt, must take more than
    // BlockSize bytes.
    QVERIFY2(before[1].data.size() > model::MarkingWork::BlockSize, "one notification must take several blocks");

    FileAnswers files;
    files.setNextFileName(path(QStringLiteral("n.crpt2")));
    Click("btnSaveNotifications");
    QCOMPARE(files.requests().size(), 1);
    // The proposed name is the drive serial, then the first and last notification numbers, joined
    // by underscores.
    QCOMPARE(files.requests()[0].fileName, fnfixture::Serial + QStringLiteral("_%1_%2").arg(before[0].number).arg(before[2].number));
    QCOMPARE(files.requests()[0].defaultSuffix, QStringLiteral("crpt2"));
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Файл успешно сохранен")});
    QCOMPARE(percent(), QStringLiteral("100%"));

    const QByteArray bytes = readFile(path(QStringLiteral("n.crpt2")));
    const NotificationFile f = readNotificationFile(bytes);
    QCOMPARE(f.title, QStringLiteral("Отчет о реализации маркированного товара").leftJustified(66));
    QCOMPARE(f.program, (QStringLiteral("Veltra: Kassio ") + QStringLiteral(KASSIO_VERSION)).leftJustified(256));
    // RNM and FFD are read from the register's tables through the driver, so the header must match
    // what the register holds.
    QCOMPARE(f.rnm, Driver()->ReadTableStr(18, 1, 3).leftJustified(20));
    QCOMPARE(f.serial, fnfixture::Serial.leftJustified(16));
    QCOMPARE(f.ffd, Driver()->ReadTableInt(17, 1, 17));
    QCOMPARE(f.first, before[0].number);
    QCOMPARE(f.last, before[2].number);
    QCOMPARE(f.count, 3u);
    // The stored CRC equals the one worked out here over the checked bytes.
    QCOMPARE(f.storedCrc, f.crc);
    QVERIFY(f.recordsFit);
    QCOMPARE(f.records.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each record is the drive's notification unchanged, header included, and its own CRC-16
        // still holds.
        QCOMPARE(f.records[i], before[static_cast<std::size_t>(i)].data);
        QCOMPARE(le16(f.records[i], 2), crc16Of(f.records[i].left(2) + f.records[i].mid(4)));
    }
    // Saving also confirmed every notification to the drive.
    QVERIFY(Drive().marking.notifications.empty());
}

// The layout with records of known sizes, and the CRC window: a change of
// the count's last byte goes unseen, one anywhere else does not.
void TestFnArchive::notificationFileLayout()
{
    TFNNotificationArchive archive(QStringLiteral("П"), QStringLiteral("0000000001012345"), QStringLiteral("9999"), 4);
    const QByteArray a = notification(QByteArray(96, 'a')), b = notification(QByteArray(56, 'b'));
    archive.Add(7, a);
    archive.Add(9, b);
    const QByteArray f = archive.Content();
    // A 96-byte body makes a 100-byte notification and a 104-byte record with tag and length. 56
    // bytes make 60 and 64, and 375 + 104 + 64 = 543.
    QCOMPARE(f.size(), 375 + 104 + 64);
    const NotificationFile r = readNotificationFile(f);
    QCOMPARE(r.program, QStringLiteral("П").leftJustified(256));
    QCOMPARE(static_cast<quint8>(f[66]), quint8(0x8F)); // "П" in CP866
    QCOMPARE(r.ffd, 4);
    QCOMPARE(r.first, 7u);
    QCOMPARE(r.last, 9u);
    QCOMPARE(r.count, 2u);
    QCOMPARE(r.storedCrc, r.crc);
    QCOMPARE(r.records, (QList<QByteArray>{a, b}));
    QByteArray countChanged = f;
    // Byte 370 lies outside the checked data, while byte 359, the first number's lowest byte, lies
    // inside it.
    countChanged[370] = 1;
    QCOMPARE(readNotificationFile(countChanged).crc, r.crc);
    QByteArray firstChanged = f;
    firstChanged[359] = 8;
    QVERIFY(readNotificationFile(firstChanged).crc != r.crc);
    // Longer texts are cut to their fields.
    TFNNotificationArchive longNames(QString(300, QLatin1Char('x')), QString(30, QLatin1Char('1')), QString(20, QLatin1Char('2')), 2);
    longNames.Add(1, a);
    // A 300-character program and over-long serial and RNM still leave the header at 375 bytes.
    QCOMPARE(longNames.Content().size(), 375 + 104);
}

void TestFnArchive::notificationsRefused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QByteArray badCrc = notification("body");
    // Flipping the low bit of the CRC's first byte breaks the check.
    badCrc[2] = static_cast<char>(badCrc[2] ^ 1);
    QTest::newRow("wrong CRC") << badCrc << QStringLiteral("Notification 5: Invalid CRC");
    // Two bytes are fewer than the 4-byte header.
    QTest::newRow("shorter than its CRC") << QByteArray("ab") << QStringLiteral("Notification 5: Invalid CRC");
    // A 65536-byte body makes 65540 bytes, over the 65535 that a 16-bit record length can hold.
    QTest::newRow("over 65535 bytes") << notification(QByteArray(65536, 'z'))
                                     << QStringLiteral("Уведомление 5: длина 65540 байт больше 65535, в файл оно не записывается");
}

void TestFnArchive::notificationsRefused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    TFNNotificationArchive archive({}, {}, {}, 4);
    try {
        // A refused notification throws EKassioError and leaves the archive empty.
        archive.Add(5, data);
        QFAIL("added");
    } catch (const EKassioError &e) {
        QCOMPARE(e.message(), message);
    }
    QVERIFY(archive.Notifications().empty());
    try {
        // Saving with no notification throws too and creates no file.
        archive.SaveToFile(path(QStringLiteral("empty.crpt2")));
        QFAIL("saved");
    } catch (const EKassioError &e) {
        QCOMPARE(e.message(), QStringLiteral("Нет ни одного уведомления"));
    }
    QVERIFY(!QFile::exists(path(QStringLiteral("empty.crpt2"))));
}

void TestFnArchive::wrongStoredCrcWritesAndConfirmsNothing()
{
    openShift();
    sellMarked(Km44, 100);
    sellMarked(Km88, 200);
    quint32 broken = 0;
    QVERIFY(fnfixture::ChangeDrive(*Register(), [&](FiscalDrive &fn) {
        model::Notification &n = fn.marking.notifications.back();
        // Flips one bit in byte 3, the high byte of the last notification's stored CRC-16.
        n.data[3] = static_cast<char>(n.data[3] ^ 0x40);
        broken = n.number;
    }));
    FileAnswers files;
    files.setDefaultFileName(path(QStringLiteral("n.crpt2")));
    Click("btnSaveNotifications");
    // The bad CRC is found before any file is asked for: no dialog, no file, and both
    // notifications stay unconfirmed.
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Notification %1: Invalid CRC").arg(broken)});
    QVERIFY(files.requests().isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("n.crpt2"))));
    QCOMPARE(Drive().marking.notifications.size(), 2u);
}

// Notifications 1-4 on the drive, 1 and 2 confirmed before: the drive's
// first is 3.
void TestFnArchive::notAllCounts_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QList<quint32>>("unloaded");
    QTest::addColumn<QStringList>("messages");
    const QStringList saved{QStringLiteral("Файл успешно сохранен")};
    const QStringList none{QStringLiteral("Нет уведомлений для выгрузки: первое уведомление в ФН - 3")};
    // 1 to 3 are asked, but 1 and 2 are already confirmed, so only 3 is written.
    QTest::newRow("count lessened by the confirmed ones") << "1" << "3" << QList<quint32>{3} << saved;
    QTest::newRow("first past the drive's first") << "4" << "1" << QList<quint32>{4} << saved;
    // 3 to 11 are asked, but only 3 and 4 exist.
    QTest::newRow("more asked than there are") << "3" << "9" << QList<quint32>{3, 4} << saved;
    // 1 and 2 are asked and both are confirmed, so nothing is left and the message names the
    // drive's first.
    QTest::newRow("count becomes 0") << "1" << "2" << QList<quint32>{} << none;
    QTest::newRow("count becomes negative") << "1" << "1" << QList<quint32>{} << none;
    QTest::newRow("count 0 asked") << "3" << "0" << QList<quint32>{} << none;
    // Asking from 9, past 4, writes nothing and shows no message at all.
    QTest::newRow("first past the last") << "9" << "2" << QList<quint32>{} << QStringList{};
}

void TestFnArchive::notAllCounts()
{
    QFETCH(QString, first);
    QFETCH(QString, count);
    QFETCH(QList<quint32>, unloaded);
    QFETCH(QStringList, messages);
    openShift();
    // Four receipts alternating the two codes make notifications 1-4.
    for (int i = 0; i < 4; ++i)
        sellMarked(i % 2 ? Km88 : Km44, 100 + i);
    confirmOnDrive(1);
    confirmOnDrive(2);

    // Unchecking download-all enables the range fields.
    Box("chkDownloadAll")->setChecked(false);
    QVERIFY(Edit("edtFirstNotification")->isEnabled());
    Edit("edtFirstNotification")->setText(first);
    Edit("edtNotificationCount")->setText(count);
    FileAnswers files;
    files.setDefaultFileName(path(QStringLiteral("n.crpt2")));
    Click("btnSaveNotifications");
    QCOMPARE(shownTexts(), messages);

    QList<quint32> left;
    for (const model::Notification &n : Drive().marking.notifications)
        left << n.number;
    // What stays on the drive is 3 and 4 minus what was written and so confirmed.
    QList<quint32> expectedLeft;
    for (quint32 n : {3u, 4u})
        if (!unloaded.contains(n))
            expectedLeft << n;
    QCOMPARE(left, expectedLeft);
    // With nothing to write, no file dialog is shown.
    if (unloaded.isEmpty()) {
        QVERIFY(!QFile::exists(path(QStringLiteral("n.crpt2"))));
        QVERIFY(files.requests().isEmpty());
        return;
    }
    const NotificationFile f = readNotificationFile(readFile(path(QStringLiteral("n.crpt2"))));
    QCOMPARE(f.count, static_cast<quint32>(unloaded.size()));
    QCOMPARE(f.first, unloaded.first());
    QCOMPARE(f.last, unloaded.last());
    QCOMPARE(f.records.size(), unloaded.size());
}

void TestFnArchive::stopDuringConfirmationKeepsTheFile()
{
    openShift();
    sellMarked(Km44, 100);
    sellMarked(Km88, 200);
    sellMarked(Km44, 300);
    QPushButton *stop = Button("btnStop");
    // The stop comes once the file is chosen: during the confirmations.
    SetFileDialogResponder([&](QWidget *, const TFileDialogRequest &) {
        PressWhenEnabled(stop);
        return path(QStringLiteral("n.crpt2"));
    });
    Click("btnSaveNotifications");
    // The responder is removed so later dialogs get the default answers.
    SetFileDialogResponder({});
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Прервано пользователем")});
    // The file holds all three, but only the first had been confirmed when the stop took effect,
    // so 2 and 3 remain with 2 first.
    QCOMPARE(readNotificationFile(readFile(path(QStringLiteral("n.crpt2")))).count, 3u);
    QCOMPARE(Drive().marking.notifications.size(), 2u);
    QCOMPARE(Drive().marking.first()->number, 2u);
    QVERIFY(!stop->isEnabled());

    // The page goes on: the next unloading takes the two left.
    FMessages.clear();
    FileAnswers files;
    files.setNextFileName(path(QStringLiteral("rest.crpt2")));
    Click("btnSaveNotifications");
    // The next file starts at 2, and confirming it empties the drive.
    QCOMPARE(readNotificationFile(readFile(path(QStringLiteral("rest.crpt2")))).first, 2u);
    QVERIFY(Drive().marking.notifications.empty());
}

void TestFnArchive::stopDuringReadingWritesNothing()
{
    openShift();
    sellMarked(Km44, 100);
    sellMarked(Km88, 200);
    FileAnswers files;
    files.setDefaultFileName(path(QStringLiteral("n.crpt2")));
    // Armed before the click, so the stop comes while notifications are read, before any dialog:
    // no file is written and nothing is confirmed.
    PressWhenEnabled(Button("btnStop"));
    Click("btnSaveNotifications");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Прервано пользователем")});
    QVERIFY(files.requests().isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("n.crpt2"))));
    QCOMPARE(Drive().marking.notifications.size(), 2u);
}

// Documents: 1-6 of the fixture, 7 the shift's opening, 8 a receipt with a
// product code (1162), 9 one with a marking code, 10 a plain one.
void TestFnArchive::archiveRange_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("markingOnly");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<quint32>>("documents");
    QTest::newRow("binary") << "a.crpt" << "a.crpt" << false << false << 6 << 10 << QList<quint32>{6, 7, 8, 9, 10};
    // Over 1-10 only document 8, the receipt with tag 1162, is taken; document 9, with a marking
    // code, is left out.
    QTest::newRow("binary, marking only") << "a.crpt" << "a.crpt" << false << true << 1 << 10 << QList<quint32>{8};
    QTest::newRow("text") << "a.txt" << "a.txt" << true << false << 7 << 9 << QList<quint32>{7, 8, 9};
    QTest::newRow("text, marking only") << "a.txt" << "a.txt" << true << true << 7 << 10 << QList<quint32>{8};
    QTest::newRow("one document") << "a.crpt" << "a.crpt" << false << false << 3 << 3 << QList<quint32>{3};
    // The format follows the chosen extension: .txt in any case gives text and is kept. A name
    // without an extension gets .crpt, and another extension is kept with .crpt appended.
    QTest::newRow("no extension: binary") << "a" << "a.crpt" << false << false << 9 << 10 << QList<quint32>{9, 10};
    QTest::newRow("upper-case extension kept") << "a.TXT" << "a.TXT" << true << false << 9 << 9 << QList<quint32>{9};
    QTest::newRow("another extension kept, binary added") << "a.bin" << "a.bin.crpt" << false << false << 9 << 9
                                                           << QList<quint32>{9};
}

void TestFnArchive::archiveRange()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, text);
    QFETCH(bool, markingOnly);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<quint32>, documents);
    openShift();
    sellWithProductCode();
    sellMarked(Km44, 100);
    sellPlain();
    // The fixture's six documents plus the shift opening and three receipts make 10.
    QCOMPARE(Drive().lastDocumentNumber(), 10u);

    Control<QSpinBox>("seFirstDocumentNumber")->setValue(first);
    Control<QSpinBox>("seLastDocumentNumber")->setValue(last);
    Box("chkIncludeMarkingOnly")->setChecked(markingOnly);
    FileAnswers files;
    files.setNextFileName(path(chosen));
    Click("btnReadFNArchive");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Файл успешно сохранен")});
    QCOMPARE(percent(), QStringLiteral("100%"));
    // No second extension is added to a name that already has the right one.
    QVERIFY(!QFile::exists(path(written + (text ? QStringLiteral(".txt") : QStringLiteral(".crpt")))));
    const QByteArray bytes = readFile(path(written));
    QVERIFY(!bytes.isEmpty());

    const FiscalDrive fn = Drive();
    if (!text) {
        const BinaryArchive a = readBinaryArchive(bytes);
        QVERIFY(a.valid);
        QCOMPARE(a.records.size(), documents.size());
        for (int i = 0; i < documents.size(); ++i) {
            const auto d = fn.find(documents[i]);
            QVERIFY(d);
            // Each binary record must equal the drive's document in number, type and body.
            QCOMPARE(a.records[i].number, d->number);
            QCOMPARE(a.records[i].type, d->type);
            QCOMPARE(a.records[i].tlv, d->body);
        }
        return;
    }
    const QString content = QString::fromUtf8(bytes);
    QStringList heads;
    // Document heads are lines starting with "ФД №". Each document's TLV, rendered by the same
    // function, must appear whole.
    for (const QString &line : content.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("ФД №")))
            heads << line;
    QStringList expectedHeads;
    for (quint32 number : documents) {
        const auto d = fn.find(number);
        QVERIFY(d);
        expectedHeads << QStringLiteral("ФД №%1, тип %2").arg(number).arg(d->type);
        const auto tags = kassio::tlv::decode(d->body);
        QVERIFY(tags);
        QVERIFY(content.contains(kassio::tlv::renderLines(*tags, true).join(QLatin1Char('\n'))));
    }
    QCOMPARE(heads, expectedHeads);
    // Tag 1162 shows only when document 8 is in the range.
    QCOMPARE(content.contains(QStringLiteral("[1162]")), documents.contains(8u));
}

void TestFnArchive::archiveStoppedHalfWayWritesNothing()
{
    // No receipt is sold here, so the range 1-6 is the fixture's documents.
    Control<QSpinBox>("seFirstDocumentNumber")->setValue(1);
    Control<QSpinBox>("seLastDocumentNumber")->setValue(6);
    FileAnswers files;
    files.setDefaultFileName(path(QStringLiteral("a.crpt")));
    PressWhenEnabled(Button("btnStop"));
    Click("btnReadFNArchive");
    // A stopped reading shows no message and writes no file.
    QVERIFY(FMessages.isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral("a.crpt"))));
    QVERIFY(percent() != QStringLiteral("100%"));
    QVERIFY(!Button("btnStop")->isEnabled());

    // The page reads the whole range next time.
    Click("btnReadFNArchive");
    // The FileAnswers still in scope answers the dialog with a.crpt, and all six documents are
    // read.
    QCOMPARE(readBinaryArchive(readFile(path(QStringLiteral("a.crpt")))).records.size(), 6);
}

// What the drive refuses, with its own errors, and a last number below the
// first before anything is read.
void TestFnArchive::archiveSessionOnTheDrive()
{
    const auto held = Register();
    auto &reg = *held;
    // Reading an item without a begun session fails with 2. A save with nothing read then fails
    // and writes no file.
    QCOMPARE(run(reg, MethodId::FNReadArchiveItem, props({{PropId::DocumentNumber, 1}})).resultCode, 2);
    Driver()->FileName = path(QStringLiteral("x.crpt"));
    QVERIFY(Driver()->FNSaveArchive() != 0);
    QVERIFY(!QFile::exists(path(QStringLiteral("x.crpt"))));
    QCOMPARE(run(reg, MethodId::FNBeginReadArchive).resultCode, 0);
    QCOMPARE(run(reg, MethodId::FNReadArchiveItem, props({{PropId::DocumentNumber, 6}})).resultCode, 0);
    // Document 6 is the last one, so 7 gives 8.
    QCOMPARE(run(reg, MethodId::FNReadArchiveItem, props({{PropId::DocumentNumber, 7}})).resultCode, 8);
    QCOMPARE(Driver()->FNBeginReadArchive(), 0);
    Driver()->DocumentNumber = 6;
    QCOMPARE(Driver()->FNReadArchiveItem(), 0);

    openShift();
    // A receipt is left open, and while it is, the drive refuses a new reading session with 2.
    QCOMPARE(run(reg, MethodId::FNOperation,
                 props({{PropId::CheckType, 1}, {PropId::Price, money(300)}, {PropId::Quantity, 1.0}, {PropId::Tax1, 4}}))
                 .resultCode,
             0);
    QCOMPARE(run(reg, MethodId::FNBeginReadArchive).resultCode, 2);
    // Refused to the driver too: what it read before is not saved then.
    QCOMPARE(Driver()->FNBeginReadArchive(), 0x02);
    QVERIFY(Driver()->FNSaveArchive() != 0);
    QVERIFY(!QFile::exists(path(QStringLiteral("x.crpt"))));
    // Closing the receipt lets the page's readings below reach the drive.
    closeReceipt(300);
    FileAnswers files;
    files.setDefaultFileName(path(QStringLiteral("a.crpt")));

    Control<QSpinBox>("seFirstDocumentNumber")->setValue(5);
    // Last below first is refused by the page before any reading.
    Control<QSpinBox>("seLastDocumentNumber")->setValue(4);
    Click("btnReadFNArchive");
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Номер последнего документа не может быть меньше номера первого документа")});
    QVERIFY(!QFile::exists(path(QStringLiteral("a.crpt"))));
    // A number past the last is the drive's "no data", and nothing is written.
    FMessages.clear();
    // 99 is past the last document. The drive's error 8 ends the reading, shown only in the result
    // panel, and no file is written.
    Control<QSpinBox>("seLastDocumentNumber")->setValue(99);
    Click("btnReadFNArchive");
    QVERIFY(FMessages.isEmpty());
    QVERIFY2(ResultPanel().startsWith(QStringLiteral("(8)")), qPrintable(ResultPanel()));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.crpt"))));
}

// The file is written where the driver runs, from what the register sends
// over its link.
void TestFnArchive::archiveOverTcp()
{
    const QString state = path(QStringLiteral("tcp.db"));
    // The register is fiscalized on its own state file and released before the emulator process
    // opens the same file.
    auto reg = std::make_unique<EmulatedRegister>(state);
    QVERIFY(fnfixture::FiscalizeRegister(*reg));
    reg.reset();
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(state), qPrintable(emulator.errors()));
    TDriver &d = *Driver();
    // ConnectionType 6 with the emulator's address and port sends the driver's calls over TCP.
    d.ConnectionType = 6;
    d.IPAddress = QStringLiteral("127.0.0.1");
    d.TCPPort = emulator.port();
    QCOMPARE(d.FNBeginReadArchive(), 0);
    for (int number = 1; number <= 6; ++number) {
        d.DocumentNumber = number;
        QCOMPARE(d.FNReadArchiveItem(), 0);
    }
    d.DocumentNumber = 7;
    QCOMPARE(d.FNReadArchiveItem(), 8);
    d.FileName = path(QStringLiteral("tcp.crpt"));
    // The archive is saved as binary with all documents, from what was read over the link.
    d.FNArchiveType = 0;
    d.MarkingOnly = false;
    QVERIFY2(d.FNSaveArchive() == 0, qPrintable(d.ResultCodeDescription));
    // Disconnected before the process is killed.
    d.Disconnect();
    emulator.kill();

    // The expected bodies come from the state file the process used, loaded anew.
    const FiscalDrive fn = FiscalDrive::load(EmulatedRegister(state).snapshot(), QDateTime::currentDateTime());
    const BinaryArchive a = readBinaryArchive(readFile(d.FileName));
    QVERIFY(a.valid);
    QCOMPARE(a.records.size(), 6);
    for (const ArchiveRecord &r : a.records)
        QCOMPARE(r.tlv, fn.find(r.number)->body);
}

void TestFnArchive::proposedArchiveName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("proposed");
    // The name is Arc_, the serial, then first and last padded to two digits.
    QTest::newRow("numeric") << "9999000000000001" << "Arc_9999000000000001_02_11";
    // A numeric serial is padded with zeros to 16 digits.
    QTest::newRow("short numeric, padded") << "42" << "Arc_0000000000000042_02_11";
    // "/" in the serial is replaced with "_".
    QTest::newRow("not a number") << "ФН-7/AB" << "Arc_ФН-7_AB_02_11";
    // A number too big for 64 bits is kept as written, neither padded nor changed.
    QTest::newRow("past 64 bits") << "99999999999999999999" << "Arc_99999999999999999999_02_11";
    QTest::newRow("empty") << "" << "Arc__02_11";
}

void TestFnArchive::proposedArchiveName()
{
    QFETCH(QString, serial);
    QFETCH(QString, proposed);
    QVERIFY(fnfixture::ChangeDrive(*Register(), [&](FiscalDrive &fn) { fn.serial = serial; }));
    Control<QSpinBox>("seFirstDocumentNumber")->setValue(2);
    Control<QSpinBox>("seLastDocumentNumber")->setValue(11);
    FileAnswers files; // cancels
    Click("btnReadFNArchive");
    // One dialog was offered with the proposed name, and cancelling it shows no message.
    QCOMPARE(files.requests().size(), 1);
    QCOMPARE(files.requests()[0].fileName, proposed);
    QVERIFY(FMessages.isEmpty());
}

void TestFnArchive::readLastDocAndNotificationCount()
{
    openShift();
    sellMarked(Km44, 100);
    sellMarked(Km88, 100);
    confirmOnDrive(1);
    // The last document number is read into the spin box.
    Click("btnReadLastDoc");
    QCOMPARE(Control<QSpinBox>("seLastDocumentNumber")->value(), static_cast<int>(Drive().lastDocumentNumber()));
    Click("btnGetNotificationCount");
    // Of two notifications one is confirmed, so the drive's first is 2 and one is left; the first
    // field is disabled afterwards.
    QCOMPARE(Edit("edtFirstNotification")->text(), QStringLiteral("2"));
    QCOMPARE(Edit("edtNotificationCount")->text(), QStringLiteral("1"));
    QVERIFY(!Edit("edtFirstNotification")->isEnabled());
}

QTEST_MAIN(TestFnArchive)
#include "tst_fnarchive.moc"
