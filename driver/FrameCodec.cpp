/*
 * Turns requests and replies into framed bytes and back. A frame is a start byte, the payload
 * length as 4 little-endian bytes, the payload, and a CRC-16 over the length and payload, low byte
 * first. A payload begins with a kind byte, sequence and method; a reply adds its result code,
 * operator number and description. Both end with a property list: a count, then for each property
 * its id, a type byte carrying the fresh flag, and its value. scanFrame finds a whole, checked
 * frame in a receive buffer. decodeRequest or decodeReply then parses its payload with a Reader
 * and must consume it exactly.
 */
#include "driver/FrameCodec.h"

#include <QDateTime>

#include <array>
#include <cstring>
#include <limits>

namespace kassio {
namespace {

// The most negative millisecond count marks an invalid QDateTime on the wire, and dateFromWire
// maps it back to an invalid one.
constexpr qint64 NullDate = std::numeric_limits<qint64>::min();
// The top bit of the type byte carries a property's fresh flag. readProps masks it off, so
// ValueType values must stay below 0x80.
constexpr std::uint8_t FreshFlag = 0x80;

// Appends little-endian fields to a growing buffer. Variable data is a 4-byte length followed by
// the bytes, and text travels as UTF-8 in that form.
class Writer
{
public:
    void u8(std::uint8_t v) { m_out.append(static_cast<char>(v)); }
    void u16(std::uint16_t v) { le(v, 2); }
    void u32(std::uint32_t v) { le(v, 4); }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    void i64(std::int64_t v) { le(static_cast<std::uint64_t>(v), 8); }
    void f64(double v)
    {
        std::uint64_t bits;
        // The double's IEEE bits travel unchanged, so NaN and infinities survive. Reader::f64
        // reverses this.
        std::memcpy(&bits, &v, sizeof bits);
        le(bits, 8);
    }
    void bytes(const QByteArray &b)
    {
        u32(static_cast<std::uint32_t>(b.size()));
        m_out.append(b);
    }
    void text(const QString &s) { bytes(s.toUtf8()); }
    QByteArray take() { return std::move(m_out); }

private:
    void le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    QByteArray m_out;
};

// Reads little-endian fields in order with a sticky failure. After the first short read, every
// later read returns 0 or empty and ok() stays false, so a caller can read a whole header and test
// ok() once. m_in is a reference, so the buffer must outlive the Reader.
class Reader
{
public:
    explicit Reader(const QByteArray &in) : m_in(in) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_in.size(); }
    std::uint8_t u8() { return static_cast<std::uint8_t>(le(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
    // Going through uint32 keeps the two's-complement bits: 0xFFFFFFFF reads as -1.
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(le(4))); }
    std::int64_t i64() { return static_cast<std::int64_t>(le(8)); }
    double f64()
    {
        const std::uint64_t bits = le(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArray bytes()
    {
        const std::uint32_t n = u32();
        // A declared length longer than what remains fails the reader. Nothing is copied, and
        // m_pos stays where it was.
        if (!m_ok || n > static_cast<std::uint64_t>(m_in.size() - m_pos)) {
            m_ok = false;
            return {};
        }
        QByteArray b = m_in.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    QString text() { return QString::fromUtf8(bytes()); }

private:
    std::uint64_t le(int n)
    {
        if (!m_ok || m_in.size() - m_pos < n) {
            m_ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_in[m_pos + i])) << (8 * i);
        m_pos += n;
        return v;
    }
    const QByteArray &m_in;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Date-times travel as milliseconds of the wall-clock reading, whatever the
// time zone: the register has no zone, only a clock.
qint64 dateToWire(const QDateTime &dt)
{
    if (!dt.isValid())
        return NullDate;
    // The local date and time fields are taken as if they were UTC, so 10:00 on the sender's clock
    // still reads 10:00 after dateFromWire, whatever either side's zone is.
    return QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch();
}

QDateTime dateFromWire(qint64 ms)
{
    if (ms == NullDate)
        return {};
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    // Rebuilt with the same fields in local time, undoing dateToWire's reinterpretation.
    return QDateTime(utc.date(), utc.time());
}

// The wire type of a value: a variant property travels as what it holds.
ValueType wireType(PropId id, const QVariant &v)
{
    const ValueType t = propInfo(id).type;
    if (t != ValueType::Var)
        return t;
    // Any other held type, a byte array included, travels as text through toString.
    switch (v.typeId()) {
    case QMetaType::Bool: return ValueType::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ValueType::Int;
    case QMetaType::Double: return ValueType::Dbl;
    default: return ValueType::Str;
    }
}

// The count comes first as 16 bits. Each value is written in the form wireType picks, so the
// reader sees the type byte before the value.
void writeProps(Writer &w, const PropList &props)
{
    w.u16(static_cast<std::uint16_t>(props.size()));
    for (const auto &[id, value, fresh] : props) {
        const ValueType t = wireType(id, value);
        w.u16(static_cast<std::uint16_t>(id));
        w.u8(static_cast<std::uint8_t>(t) | (fresh ? FreshFlag : 0));
        switch (t) {
        case ValueType::Int: w.i32(value.toInt()); break;
        case ValueType::Str: w.text(value.toString()); break;
        case ValueType::Bool: w.u8(value.toBool() ? 1 : 0); break;
        case ValueType::Curr: w.i64(value.toLongLong()); break;
        case ValueType::Date: w.i64(dateToWire(value.toDateTime())); break;
        case ValueType::Dbl: w.f64(value.toDouble()); break;
        case ValueType::Bytes: w.bytes(value.toByteArray()); break;
        case ValueType::Var: break; // resolved by wireType
        }
    }
}

// A variant property accepts exactly the four types wireType can produce for it. Any other
// property needs its declared type on the wire.
bool compatible(ValueType declared, ValueType wire)
{
    if (declared == ValueType::Var)
        return wire == ValueType::Int || wire == ValueType::Bool || wire == ValueType::Str
            || wire == ValueType::Dbl;
    return declared == wire;
}

// Fails with a message on an unknown id, a type that doesn't match the declaration, a boolean byte
// other than 0 or 1, or a truncated list. Props keeps whatever was pushed before the failure.
bool readProps(Reader &r, PropList &props, QString *error)
{
    const std::uint16_t count = r.u16();
    for (std::uint16_t i = 0; r.ok() && i < count; ++i) {
        const std::uint16_t raw = r.u16();
        const std::uint8_t typeByte = r.u8();
        const auto t = static_cast<ValueType>(typeByte & ~FreshFlag);
        const bool fresh = (typeByte & FreshFlag) != 0;
        // A truncated id or type byte ends the loop, and the check after it reports the frame as
        // cut short.
        if (!r.ok())
            break;
        if (!isValidProp(raw)) {
            *error = QStringLiteral("неизвестное свойство %1").arg(raw);
            return false;
        }
        const auto id = static_cast<PropId>(raw);
        if (!compatible(propInfo(id).type, t)) {
            *error = QStringLiteral("неверный тип свойства %1").arg(QLatin1String(propInfo(id).name.data(), propInfo(id).name.size()));
            return false;
        }
        QVariant v;
        switch (t) {
        case ValueType::Int: v = r.i32(); break;
        case ValueType::Str: v = r.text(); break;
        case ValueType::Bool: {
            const std::uint8_t b = r.u8();
            if (b > 1) {
                *error = QStringLiteral("неверное логическое значение");
                return false;
            }
            v = b == 1;
            break;
        }
        case ValueType::Curr: v = static_cast<qint64>(r.i64()); break;
        case ValueType::Date: v = dateFromWire(r.i64()); break;
        case ValueType::Dbl: v = r.f64(); break;
        case ValueType::Bytes: v = r.bytes(); break;
        default:
            *error = QStringLiteral("неизвестный тип значения %1").arg(static_cast<int>(t));
            return false;
        }
        // If the value itself was cut short, it is still pushed as read. The loop then stops on
        // r.ok() and the function returns false.
        props.push_back({id, std::move(v), fresh});
    }
    if (!r.ok()) {
        *error = QStringLiteral("кадр обрезан");
        return false;
    }
    return true;
}

QByteArray frame(const QByteArray &payload)
{
    Writer w;
    w.u8(FrameStart);
    w.u32(static_cast<std::uint32_t>(payload.size()));
    QByteArray out = w.take();
    out.append(payload);
    // The checksum skips the start byte and covers the length field and payload; scanFrame checks
    // the same span.
    const std::uint16_t crc = crc16CcittFalse(out.constData() + 1, out.size() - 1);
    // Low byte first, matching how scanFrame reassembles it.
    out.append(static_cast<char>(crc & 0xFF));
    out.append(static_cast<char>(crc >> 8));
    return out;
}

} // namespace

namespace {

// The CRC of each byte value, a byte at a time instead of a bit at a time.
constexpr std::array<std::uint16_t, 256> crcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // The byte sits in the top bits and is shifted out most significant bit first with the
        // CCITT polynomial 0x1021.
        auto crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
        table[byte] = crc;
    }
    return table;
}

// Computed at compile time, so no table initialisation runs at startup.
constexpr auto CrcTable = crcTable();

} // namespace

// Each byte is folded into the high byte of the running value and looked up in the table. Passing
// a previous result as crc continues a checksum across several calls.
std::uint16_t crc16CcittFalse(const char *data, qsizetype size, std::uint16_t crc)
{
    for (qsizetype i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc << 8) ^ CrcTable[(crc >> 8) ^ static_cast<std::uint8_t>(data[i])]);
    return crc;
}

QByteArray encodeRequest(const Request &r)
{
    Writer w;
    w.u8(RequestKind);
    w.u16(r.sequence);
    w.u16(static_cast<std::uint16_t>(r.method));
    writeProps(w, r.props);
    return frame(w.take());
}

QByteArray encodeReply(const Reply &r)
{
    Writer w;
    w.u8(ReplyKind);
    w.u16(r.sequence);
    w.u16(r.method);
    w.i32(r.resultCode);
    // Only the low byte of operatorNumber travels.
    w.u8(static_cast<std::uint8_t>(r.operatorNumber));
    w.text(r.description);
    writeProps(w, r.props);
    return frame(w.take());
}

// A scan left as constructed means there are not yet enough bytes to decide.
FrameScan scanFrame(const QByteArray &buffer)
{
    FrameScan scan;
    if (buffer.isEmpty())
        return scan;
    // Leading garbage is not skipped: a buffer that doesn't begin with the start byte is reported
    // invalid, and resynchronising is left to the caller.
    if (static_cast<std::uint8_t>(buffer[0]) != FrameStart) {
        scan.status = FrameStatus::Invalid;
        scan.error = QStringLiteral("нет начала кадра");
        return scan;
    }
    // Fewer than five bytes can't hold the start byte and length yet.
    if (buffer.size() < 5)
        return scan;
    Reader r(buffer);
    r.u8();
    const std::uint32_t length = r.u32();
    // An oversized length is rejected at once instead of after waiting for that many bytes.
    if (length > MaxPayload) {
        scan.status = FrameStatus::Invalid;
        scan.error = QStringLiteral("кадр слишком длинный");
        return scan;
    }
    const qsizetype total = FrameOverhead + static_cast<qsizetype>(length);
    if (buffer.size() < total)
        return scan;
    // The checksum covers the 4 length bytes plus the payload, starting just after the start byte,
    // as frame() computed it.
    const std::uint16_t expected = crc16CcittFalse(buffer.constData() + 1, 4 + length);
    const std::uint16_t got = static_cast<std::uint16_t>(static_cast<std::uint8_t>(buffer[total - 2])
                                                         | (static_cast<std::uint8_t>(buffer[total - 1]) << 8));
    if (expected != got) {
        scan.status = FrameStatus::Invalid;
        scan.error = QStringLiteral("неверная контрольная сумма");
        return scan;
    }
    scan.status = FrameStatus::Complete;
    // frameSize lets the caller drop exactly this frame and keep any bytes that follow it.
    scan.frameSize = total;
    scan.payload = buffer.mid(5, length);
    return scan;
}

DecodedRequest decodeRequest(const QByteArray &payload)
{
    DecodedRequest d;
    Reader r(payload);
    // The whole header is read before ok() is tested once, relying on the Reader's sticky failure.
    const std::uint8_t kind = r.u8();
    d.sequence = r.u16();
    d.rawMethod = r.u16();
    if (!r.ok()) {
        d.error = QStringLiteral("кадр обрезан");
        return d;
    }
    if (kind != RequestKind) {
        d.error = QStringLiteral("неверный вид кадра");
        return d;
    }
    // sequence and rawMethod stay set on every later error, while d.ok becomes true only once the
    // whole payload has parsed.
    if (!isValidMethod(d.rawMethod)) {
        d.error = QStringLiteral("неизвестный метод %1").arg(d.rawMethod);
        return d;
    }
    d.request.sequence = d.sequence;
    d.request.method = static_cast<MethodId>(d.rawMethod);
    if (!readProps(r, d.request.props, &d.error))
        return d;
    if (!r.atEnd()) {
        d.error = QStringLiteral("лишние байты в кадре");
        return d;
    }
    d.ok = true;
    return d;
}

std::optional<Reply> decodeReply(const QByteArray &payload, QString *error)
{
    // error may be null; messages then go to a local string that is discarded.
    QString dummy;
    QString &err = error ? *error : dummy;
    Reader r(payload);
    Reply reply;
    const std::uint8_t kind = r.u8();
    reply.sequence = r.u16();
    reply.method = r.u16();
    reply.resultCode = r.i32();
    reply.operatorNumber = r.u8();
    reply.description = r.text();
    if (!r.ok()) {
        err = QStringLiteral("кадр обрезан");
        return std::nullopt;
    }
    if (kind != ReplyKind) {
        err = QStringLiteral("неверный вид кадра");
        return std::nullopt;
    }
    if (!readProps(r, reply.props, &err))
        return std::nullopt;
    if (!r.atEnd()) {
        err = QStringLiteral("лишние байты в кадре");
        return std::nullopt;
    }
    return reply;
}

QString framesToHex(const QByteArray &bytes)
{
    // Uppercase hex pairs separated by spaces, such as "AA 01".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace kassio
