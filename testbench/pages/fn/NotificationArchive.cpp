#include "testbench/pages/fn/NotificationArchive.h"

#include "common/NotificationCrc.h"
#include "common/Tlv.h"
#include "driver/Crc32.h"
#include "driver/Driver.h"
#include "testbench/shell/Page.h"
#include "testbench/shell/Translation.h"

#include <QSaveFile>

namespace {

// The drive answers "no data" when the notification has no further block.
constexpr int NoData = 8;
constexpr char RecordTag[] = {'\xC9', '\x00'}; // tag 201, little-endian
// Where the CRC-32 goes, and the window it leaves out of its own sum.
constexpr int CrcOffset = 371;
constexpr int CrcWindowStart = 370;
constexpr int CrcWindowEnd = 374;

void PutLe(QByteArray &Out, quint32 Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

// The OEM code page, one byte a character.
QByteArray Oem(const QString &Text, int Width) { return kassio::tlv::toCp866(AddFinalSpaces(Text, Width)); }

} // namespace

QString AddFinalSpaces(const QString &Text, int N)
{
    return Text.left(N).leftJustified(N, QLatin1Char(' '));
}

TNotification::TNotification(quint32 Number, QByteArray Data)
    : FNumber(Number)
    , FData(std::move(Data))
{
}

quint16 TNotification::GetCRC() const { return kassio::marking::notificationCrc(FData); }

quint16 TNotification::StoredCRC() const
{
    if (FData.size() < 4)
        return 0;
    return static_cast<quint16>(static_cast<quint8>(FData[2]) | static_cast<quint8>(FData[3]) << 8);
}

TFNNotificationArchive::TFNNotificationArchive(QString ProgName, QString RNM, QString FNSerial, int FFDVersion)
    : FProgName(std::move(ProgName))
    , FRNM(std::move(RNM))
    , FFNSerial(std::move(FNSerial))
    , FFFDVersion(FFDVersion)
{
}

void TFNNotificationArchive::Add(quint32 Number, const QByteArray &Data)
{
    TNotification notification(Number, Data);
    if (Data.size() < 4 || notification.StoredCRC() != notification.GetCRC())
        throw EKassioError(QStringLiteral("Notification %1: Invalid CRC").arg(Number));
    // The record's length has 16 bits: a longer one would be written wrong.
    if (Data.size() > MaxNotificationSize)
        throw EKassioError(KassioTest::tr("Уведомление %1: длина %2 байт больше %3, в файл оно не записывается")
                               .arg(Number)
                               .arg(Data.size())
                               .arg(MaxNotificationSize));
    FNotifications.push_back(std::move(notification));
}

QByteArray TFNNotificationArchive::Content() const
{
    if (FNotifications.empty())
        throw EKassioError(KassioTest::tr("Нет ни одного уведомления"));
    // The title is the file's own mark, the same in every language.
    QByteArray out = Oem(QStringLiteral("Отчет о реализации маркированного товара"), 66);
    out += Oem(FProgName, 256);
    out += Oem(FRNM, 20);
    out += Oem(FFNSerial, 16);
    out += static_cast<char>(FFFDVersion & 0xFF);
    PutLe(out, FNotifications.front().Number(), 4);
    PutLe(out, FNotifications.back().Number(), 4);
    PutLe(out, static_cast<quint32>(FNotifications.size()), 4);
    PutLe(out, 0, 4);
    for (const TNotification &n : FNotifications) {
        out.append(RecordTag, 2);
        PutLe(out, static_cast<quint32>(n.Data().size()), 2);
        out += n.Data();
    }
    // The sum leaves out offsets 370-373, not the field's own 371-374: the
    // count's last byte is not covered and the field's last (zero) byte is.
    // Other programs check the files so; the window must stay as it is.
    const QByteArrayView bytes(out);
    const quint32 crc = kassio::crc32(bytes.sliced(CrcWindowEnd), kassio::crc32(bytes.first(CrcWindowStart)));
    for (int i = 0; i < 4; ++i)
        out[CrcOffset + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return out;
}

void TFNNotificationArchive::SaveToFile(const QString &FileName) const
{
    const QByteArray content = Content();
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw EKassioError(QStringLiteral("%1: %2").arg(FileName, file.errorString()));
}

// Blocks are taken while they continue the notification where the last one
// ended; the loop ends at the notification's size, at "no data", or at a
// block that does not fit (empty, out of place, past the size), so a drive
// that answers wrongly cannot keep it going.
bool ReadNotification(TDriver &Driver, quint32 &Number, QByteArray &Data)
{
    TDriver &d = Driver;
    Data.clear();
    int expected = -1;
    for (;;) {
        const int result = d.FNReadNotificationBlock();
        if (result == NoData)
            return expected >= 0 && Data.size() == expected;
        TPage::Check(result);
        if (expected < 0) {
            if (d.DataOffset != 0)
                return false;
            expected = d.NotificationSize;
            Number = static_cast<quint32>(d.NotificationNumber);
        }
        const QByteArray block = d.DataBlock;
        if (block.isEmpty() || d.DataOffset != Data.size() || Data.size() + block.size() > expected)
            throw EKassioError(KassioTest::tr("Уведомление %1: блок данных не на своем месте (смещение %2, размер %3)")
                                   .arg(Number)
                                   .arg(d.DataOffset)
                                   .arg(block.size()));
        Data += block;
        if (Data.size() == expected)
            return true;
    }
}
