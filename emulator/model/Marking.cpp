/*
 * Serializes the marking check state to JSON and keeps the drive's notification store.
 * addNotification() frames a body with its length and CRC and gives it the next number, while the
 * size helpers report how full the store is against its capacity. messageState() derives the read
 * exchange from the reading fields. fromJson() falls back to the structs' declared defaults when
 * keys are missing.
 */
#include "emulator/model/Marking.h"

#include "common/NotificationCrc.h"

#include <QJsonArray>

namespace emu::model {

namespace {

// Byte fields are kept as base64 text, since JSON strings cannot hold arbitrary bytes.
QString bytesText(const QByteArray &b) { return QString::fromLatin1(b.toBase64()); }
QByteArray bytesOf(const QJsonValue &v) { return QByteArray::fromBase64(v.toString().toLatin1()); }

} // namespace

QJsonObject MarkedCode::toJson() const
{
    // The local check's two fields are flattened into top-level keys.
    return {{"code", bytesText(code)},
            {"markingType", markingType},
            {"markingTypeEx", markingTypeEx},
            {"codeType", codeType},
            {"plannedStatus", plannedStatus},
            {"localResult", local.result},
            {"localError", local.error},
            {"serverError", serverError},
            {"serverStatus", serverStatus},
            {"quantityTlv", bytesText(quantityTlv)}};
}

MarkedCode MarkedCode::fromJson(const QJsonObject &o)
{
    MarkedCode m;
    m.code = bytesOf(o.value(u"code"));
    m.markingType = o.value(u"markingType").toInt();
    // The defaults match the struct's own, so a missing key reads as the fresh code's value.
    m.markingTypeEx = o.value(u"markingTypeEx").toInt(255);
    m.codeType = o.value(u"codeType").toInt();
    m.plannedStatus = o.value(u"plannedStatus").toInt(1);
    m.local.result = o.value(u"localResult").toInt();
    m.local.error = o.value(u"localError").toInt();
    m.serverError = o.value(u"serverError").toInt(-1);
    m.serverStatus = o.value(u"serverStatus").toInt();
    m.quantityTlv = bytesOf(o.value(u"quantityTlv"));
    return m;
}

bool MarkingWork::hasRoomFor(qsizetype bodySize) const
{
    // Each record takes a 4-byte header beyond the body, and the length field is two bytes, hence
    // the 0xFFFF limit. E.g. with capacity 65536, 65000 bytes stored and a 600-byte body, the
    // total of 65604 exceeds capacity, so the answer is false.
    return capacity > 0 && bodySize <= 0xFFFF && storedBytes() + bodySize + 4 <= capacity;
}

bool MarkingWork::addNotification(const QDateTime &time, const QByteArray &body)
{
    if (!hasRoomFor(body.size()))
        return false;
    QByteArray data;
    // The length goes low byte first, e.g. a 300-byte body (0x012C) gives 0x2C then 0x01.
    data.append(static_cast<char>(body.size() & 0xFF));
    data.append(static_cast<char>(body.size() >> 8));
    // The CRC bytes stay zero while the CRC is computed over header and body, then are overwritten
    // with it, low byte first.
    data.append(2, '\0');
    data.append(body);
    const quint16 crc = kassio::marking::notificationCrc(data);
    data[2] = static_cast<char>(crc & 0xFF);
    data[3] = static_cast<char>(crc >> 8);
    // The number is taken before nextNumber advances.
    notifications.push_back({nextNumber++, time, data});
    return true;
}

const Notification *MarkingWork::find(quint32 number) const
{
    for (const Notification &n : notifications)
        if (n.number == number)
            return &n;
    return nullptr;
}

int MarkingWork::storedBytes() const
{
    int bytes = 0;
    // Counts whole records, headers included, matching what hasRoomFor() adds.
    for (const Notification &n : notifications)
        bytes += static_cast<int>(n.data.size());
    return bytes;
}

int MarkingWork::fillPercent() const
{
    if (capacity <= 0)
        return -1;
    // Widened to 64 bits so the multiplication cannot overflow. The result truncates, e.g. 40000
    // of 65536 bytes gives 61.
    return static_cast<int>(static_cast<qint64>(storedBytes()) * 100 / capacity);
}

int MarkingWork::fillLevel() const
{
    const int fill = fillPercent();
    // A store with capacity 0 reports -1 here and so gets level 0.
    if (fill < 50)
        return 0;
    if (fill < 80)
        return 1;
    if (fill < 90)
        return 2;
    return 3;
}

int MarkingWork::messageState() const
{
    if (reading) {
        const Notification *n = find(readNumber);
        // A notification read up to its end waits for its ticket. One that cannot be found still
        // counts as being read.
        return n && readOffset >= n->data.size() ? 2 : 1;
    }
    return 0;
}

QJsonObject MarkingWork::toJson() const
{
    QJsonArray savedArray;
    for (const MarkedCode &m : saved)
        savedArray.append(m.toJson());
    QJsonArray stored;
    for (const Notification &n : notifications)
        stored.append(QJsonObject{{"number", static_cast<qint64>(n.number)},
                                  {"time", n.time.toString(Qt::ISODate)},
                                  {"data", bytesText(n.data)}});
    QJsonObject o{{"checkStatus", checkStatus},
                  {"saved", savedArray},
                  {"serverAnswers", serverAnswers},
                  {"capacity", capacity},
                  {"nextNumber", static_cast<qint64>(nextNumber)},
                  {"notifications", stored},
                  {"reading", reading},
                  {"readNumber", static_cast<qint64>(readNumber)},
                  {"readOffset", readOffset}};
    // current is written only when a code is on check, and fromJson leaves it empty when the key
    // is absent.
    if (current)
        o.insert(QLatin1StringView("current"), current->toJson());
    return o;
}

MarkingWork MarkingWork::fromJson(const QJsonObject &o)
{
    MarkingWork w;
    w.checkStatus = o.value(u"checkStatus").toInt(markcheck::Idle);
    if (o.contains(u"current"))
        w.current = MarkedCode::fromJson(o.value(u"current").toObject());
    for (const QJsonValue &v : o.value(u"saved").toArray())
        w.saved.push_back(MarkedCode::fromJson(v.toObject()));
    w.serverAnswers = o.value(u"serverAnswers").toBool();
    w.capacity = o.value(u"capacity").toInt(DefaultCapacity);
    w.nextNumber = static_cast<quint32>(o.value(u"nextNumber").toInteger(1));
    for (const QJsonValue &v : o.value(u"notifications").toArray()) {
        const QJsonObject n = v.toObject();
        w.notifications.push_back({static_cast<quint32>(n.value(u"number").toInteger()),
                                   QDateTime::fromString(n.value(u"time").toString(), Qt::ISODate),
                                   bytesOf(n.value(u"data"))});
    }
    w.reading = o.value(u"reading").toBool();
    w.readNumber = static_cast<quint32>(o.value(u"readNumber").toInteger());
    w.readOffset = o.value(u"readOffset").toInt();
    return w;
}

} // namespace emu::model
