/*
 * Builds the tag dictionary from FiscalTags.def as one array, checked at compile time to be
 * strictly sorted so find can binary-search it. The Tlv builders turn typed values into
 * little-endian value bytes, encode prefixes each with a two-byte tag and a two-byte length, and
 * decode walks such records, recursing into composites up to kMaxDepth. The readers and valueText
 * interpret the bytes by format, renderLines turns a decoded list into indented text, and the code
 * page 866 pair converts text values both ways.
 */
#include "common/Tlv.h"

#include <algorithm>

namespace kassio::tlv {
namespace {

// Each KASSIO_TAG line of FiscalTags.def becomes one entry; its format argument names a Format
// enumerator.
constexpr TagInfo Dictionary[] = {
#define KASSIO_TAG(number, name, format, length, label, description) \
    {number, #name, Format::format, length, label, description},
#include "common/FiscalTags.def"
#undef KASSIO_TAG
};

constexpr bool sortedByNumber()
{
    for (std::size_t i = 1; i < std::size(Dictionary); ++i)
        if (Dictionary[i - 1].number >= Dictionary[i].number)
            return false;
    return true;
}
// find's binary search relies on strictly ascending numbers; the build stops on a duplicate or an
// out-of-order entry.
static_assert(sortedByNumber(), "FiscalTags.def lists each tag once, by number");

// Writes the low size bytes of v, least significant first, dropping any higher bytes: 0x1234 with
// size 4 gives 34 12 00 00.
QByteArray littleEndian(quint64 v, int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Fewest bytes that hold v, never fewer than one: 0 gives 00, 0x1234 gives 34 12, 0x10000 gives 00
// 00 01.
QByteArray shortestLittleEndian(quint64 v)
{
    int size = 1;
    while (size < 8 && (v >> (8 * size)) != 0)
        ++size;
    return littleEndian(v, size);
}

// Bytes past the eighth are ignored; an empty view reads as 0.
quint64 readLittleEndian(QByteArrayView b)
{
    quint64 v = 0;
    const qsizetype n = std::min<qsizetype>(b.size(), 8);
    for (qsizetype i = 0; i < n; ++i)
        v |= quint64(static_cast<quint8>(b[i])) << (8 * i);
    return v;
}

Tlv make(int tag, Format format, QByteArray value)
{
    Tlv t;
    t.tag = tag;
    t.format = format;
    t.value = std::move(value);
    return t;
}

// Walks records of tag (2 bytes), length (2 bytes) and value; a leftover under four bytes or a
// length running past the end rejects the whole list. depth counts composite nesting.
std::optional<std::vector<Tlv>> decodeList(QByteArrayView b, int depth)
{
    std::vector<Tlv> out;
    qsizetype pos = 0;
    while (pos < b.size()) {
        if (b.size() - pos < 4)
            return std::nullopt;
        const int tag = static_cast<int>(readLittleEndian(b.sliced(pos, 2)));
        const qsizetype length = static_cast<qsizetype>(readLittleEndian(b.sliced(pos + 2, 2)));
        pos += 4;
        if (length > b.size() - pos)
            return std::nullopt;
        const TagInfo *info = find(tag);
        // Unknown tags take Bytes, so their values are kept as written.
        Tlv t = make(tag, info ? info->format : Format::Bytes, b.sliced(pos, length).toByteArray());
        pos += length;
        if (t.format == Format::Stlv) {
            // At kMaxDepth the members are not parsed; either way a failed parse demotes the tag
            // to Bytes with no children, keeping its raw value.
            auto members = depth < kMaxDepth ? decodeList(t.value, depth + 1) : std::nullopt;
            if (members)
                t.children = std::move(*members);
            else
                t.format = Format::Bytes;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Code page 866 from U+0410 on: А..п at 0x80, р..я at 0xE0.
constexpr char16_t CyrillicA = u'А';

} // namespace

// Amount has no code of its own and goes out as VLN, FVLN as FvlnEx; the return after the switch
// covers values outside the enumerators.
int typeCode(Format format)
{
    switch (format) {
    case Format::Byte: return typecode::Byte;
    case Format::UInt16: return typecode::UInt16;
    case Format::UInt32: return typecode::UInt32;
    case Format::Vln:
    case Format::Amount: return typecode::Vln;
    case Format::Fvln: return typecode::FvlnEx;
    case Format::UnixTime: return typecode::UnixTime;
    case Format::Text: return typecode::Text;
    case Format::Bytes: return typecode::Bytes;
    case Format::Stlv: return typecode::Stlv;
    }
    return typecode::Bytes;
}

// Not the inverse of typeCode: Fvln and FvlnEx both read as Fvln, BitField reads as Bytes, and no
// code yields Amount.
std::optional<Format> formatOfTypeCode(int code)
{
    switch (code) {
    case typecode::Byte: return Format::Byte;
    case typecode::UInt16: return Format::UInt16;
    case typecode::UInt32: return Format::UInt32;
    case typecode::Vln: return Format::Vln;
    case typecode::Fvln:
    case typecode::FvlnEx: return Format::Fvln;
    case typecode::BitField:
    case typecode::Bytes: return Format::Bytes;
    case typecode::UnixTime: return Format::UnixTime;
    case typecode::Text: return Format::Text;
    case typecode::Stlv: return Format::Stlv;
    default: return std::nullopt;
    }
}

std::span<const TagInfo> dictionary() { return Dictionary; }

// Binary search; null for a number not listed.
const TagInfo *find(int number)
{
    const auto it = std::lower_bound(std::begin(Dictionary), std::end(Dictionary), number,
                                     [](const TagInfo &t, int n) { return t.number < n; });
    return it != std::end(Dictionary) && it->number == number ? it : nullptr;
}

Tlv Tlv::byte(int tag, quint8 v) { return make(tag, Format::Byte, littleEndian(v, 1)); }
Tlv Tlv::uint16(int tag, quint16 v) { return make(tag, Format::UInt16, littleEndian(v, 2)); }
Tlv Tlv::uint32(int tag, quint32 v) { return make(tag, Format::UInt32, littleEndian(v, 4)); }
Tlv Tlv::vln(int tag, quint64 v) { return make(tag, Format::Vln, shortestLittleEndian(v)); }

// Clamped at zero before encoding, so -500 is written like 0.
Tlv Tlv::amount(int tag, qint64 kopecks)
{
    return make(tag, Format::Amount, shortestLittleEndian(static_cast<quint64>(std::max<qint64>(kopecks, 0))));
}

Tlv Tlv::fvln(int tag, qint64 mantissa, int decimals)
{
    // First byte is the decimal-point position clamped to 0..255, then the mantissa as a VLN:
    // 12345 with 2 decimals gives 02 39 30.
    QByteArray value(1, static_cast<char>(std::clamp(decimals, 0, 255)));
    value += shortestLittleEndian(static_cast<quint64>(std::max<qint64>(mantissa, 0)));
    return make(tag, Format::Fvln, value);
}

Tlv Tlv::unixTime(int tag, const QDateTime &t)
{
    // The date and time are reread as UTC so the wall-clock reading, not the local offset, becomes
    // the seconds; only their low 32 bits are written.
    const qint64 secs = QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch();
    return make(tag, Format::UnixTime, littleEndian(static_cast<quint32>(secs), 4));
}

Tlv Tlv::text(int tag, const QString &s) { return make(tag, Format::Text, toCp866(s)); }
Tlv Tlv::bytes(int tag, const QByteArray &b) { return make(tag, Format::Bytes, b); }

Tlv Tlv::stlv(int tag, std::vector<Tlv> members)
{
    // Keeps both the encoded members and the member list, so encode and member() work without a
    // decode.
    Tlv t = make(tag, Format::Stlv, encode(members));
    t.children = std::move(members);
    return t;
}

quint64 Tlv::toUInt() const
{
    // For FVLN the position byte is skipped; the min keeps an empty value from being sliced past
    // its end.
    return format == Format::Fvln ? readLittleEndian(QByteArrayView(value).sliced(std::min<qsizetype>(1, value.size())))
                                  : readLittleEndian(value);
}

double Tlv::toDouble() const
{
    // Other formats and an empty FVLN just convert the integer. Example: mantissa 12345 with
    // position byte 2 is divided twice by 10, giving 123.45.
    if (format != Format::Fvln || value.isEmpty())
        return static_cast<double>(toUInt());
    double v = static_cast<double>(toUInt());
    for (int i = static_cast<quint8>(value[0]); i > 0; --i)
        v /= 10;
    return v;
}

QString Tlv::toText() const { return fromCp866(value); }

QDateTime Tlv::toTime() const
{
    // Reads the seconds as UTC so the register's wall clock comes back as it was written.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(readLittleEndian(value)), Qt::UTC);
}

const Tlv *Tlv::member(int number) const
{
    // First direct member with that tag; deeper levels are not searched.
    const auto it = std::find_if(children.begin(), children.end(), [number](const Tlv &t) { return t.tag == number; });
    return it == children.end() ? nullptr : &*it;
}

QByteArray encode(const Tlv &t)
{
    // Negative tags, tags over 16 bits and values over 65 535 bytes give an empty array, so such
    // an item adds nothing to a list's encoding.
    if (t.value.size() > 0xFFFF || t.tag < 0 || t.tag > 0xFFFF)
        return {};
    return littleEndian(static_cast<quint64>(t.tag), 2) + littleEndian(static_cast<quint64>(t.value.size()), 2) + t.value;
}

QByteArray encode(const std::vector<Tlv> &items)
{
    QByteArray out;
    for (const Tlv &t : items)
        out += encode(t);
    return out;
}

std::optional<std::vector<Tlv>> decode(QByteArrayView bytes) { return decodeList(bytes, 0); }

QString valueText(const Tlv &t)
{
    switch (t.format) {
    case Format::Byte:
    case Format::UInt16:
    case Format::UInt32:
    case Format::Vln:
        return QString::number(t.toUInt());
    case Format::Amount: {
        const quint64 v = t.toUInt();
        // Kopecks split at 100: 12345 gives 123.45, and 5 gives 0.05.
        return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
    }
    case Format::Fvln: {
        const int decimals = t.value.isEmpty() ? 0 : static_cast<quint8>(t.value[0]);
        QString digits = QString::number(t.toUInt());
        // Position 0, or a position over 20, shows the bare mantissa.
        if (decimals == 0 || decimals > 20)
            return digits;
        // Left-pads so at least one digit precedes the point: mantissa 5 with 3 decimals becomes
        // 0005, then 0.005.
        if (digits.size() <= decimals)
            digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
        return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
    }
    case Format::UnixTime:
        return t.toTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case Format::Text:
        return t.toText();
    case Format::Bytes:
        return QString::fromLatin1(t.value.toHex().toUpper());
    case Format::Stlv:
        // Composites print no value; renderInto prints their members on the following lines.
        return {};
    }
    return {};
}

QString labelOf(int tag)
{
    const TagInfo *info = find(tag);
    // Unknown tags get a fallback label carrying the number.
    return info ? QString::fromUtf8(info->label) : QStringLiteral("ТЕГ %1").arg(tag);
}

namespace {
// Indents two spaces per nesting level; with tag numbers the bracketed number follows the indent,
// as in "  [1040] LABEL: value".
void renderInto(QStringList &lines, const std::vector<Tlv> &items, bool showTagNumbers, int depth)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    for (const Tlv &t : items) {
        QString line = labelOf(t.tag);
        if (t.format != Format::Stlv)
            line += QStringLiteral(": ") + valueText(t);
        lines << (showTagNumbers ? QStringLiteral("%1[%2] %3").arg(indent).arg(t.tag).arg(line) : indent + line);
        if (t.format == Format::Stlv)
            renderInto(lines, t.children, showTagNumbers, depth + 1);
    }
}
} // namespace

QStringList renderLines(const std::vector<Tlv> &items, bool showTagNumbers)
{
    QStringList lines;
    renderInto(lines, items, showTagNumbers, 0);
    return lines;
}

// Each UTF-16 unit gives one byte, so a character outside the BMP becomes two question marks; code
// points below 0x80 pass through unchanged.
QByteArray toCp866(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            out.append(static_cast<char>(u));
        else if (u >= CyrillicA && u < CyrillicA + 48)           // А..п
            out.append(static_cast<char>(0x80 + (u - CyrillicA)));
        else if (u >= CyrillicA + 48 && u < CyrillicA + 64)      // р..я
            out.append(static_cast<char>(0xE0 + (u - CyrillicA - 48)));
        else if (u == u'Ё')
            out.append(static_cast<char>(0xF0));
        else if (u == u'ё')
            out.append(static_cast<char>(0xF1));
        else if (u == u'№')
            out.append(static_cast<char>(0xFC));
        else
            out.append('?');
    }
    return out;
}

// Bytes 0xB0 to 0xDF and the other unlisted high bytes become '?', so a round trip keeps only what
// toCp866 can write.
QString fromCp866(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        if (b < 0x80)
            out.append(QChar(b));
        else if (b < 0xB0)
            out.append(QChar(static_cast<char16_t>(CyrillicA + (b - 0x80))));
        else if (b >= 0xE0 && b < 0xF0)
            out.append(QChar(static_cast<char16_t>(CyrillicA + 48 + (b - 0xE0))));
        else if (b == 0xF0)
            out.append(QChar(u'Ё'));
        else if (b == 0xF1)
            out.append(QChar(u'ё'));
        else if (b == 0xFC)
            out.append(QChar(u'№'));
        else
            out.append(QLatin1Char('?'));
    }
    return out;
}

} // namespace kassio::tlv
