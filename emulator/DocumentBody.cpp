/*
 * Converts a drive document's body between TLV items and the JSON view that handlers read, and
 * rebuilds the body when one tag is set. setDocumentBody encodes the leading items, each view tag
 * its dictionary format holds exactly, and the sent tags into d.body. Whatever TLV cannot carry
 * goes into d.extra under "tags", "sent" and "sentItems", and readBody rebuilds d.tags from both.
 * The sent tags sit at the end of the body and "sentItems" counts them, so readBody and setTag can
 * split that tail off and leave it intact. tagFromView accepts a value only when viewValue gives
 * it back unchanged, so the view survives a round trip.
 */
#include "emulator/DocumentBody.h"

#include "emulator/StateStore.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace emu {

using kassio::tlv::Format;
using kassio::tlv::Tlv;

namespace {

// Keys of FnDocument::extra: view values no TLV item holds, the sent entries as they came, and how
// many of the body's last items came from those entries; LegacyTlvKey is the hex TLV field of
// older state files.
const QString NamedKey = QStringLiteral("tags");
const QString SentKey = QStringLiteral("sent");
const QString SentItemsKey = QStringLiteral("sentItems");
const QString LegacyTlvKey = QStringLiteral("tlv");

// An FVLN with the fewest decimals (up to six) that hold the value.
Tlv fvlnOf(int number, double value)
{
    // Scales by ten until the value is within 1e-9 of an integer or six decimals are reached;
    // 12.345 becomes mantissa 12345 with 3 decimals, while a value finer than six decimals is
    // rounded at the sixth.
    int decimals = 0;
    double scaled = value;
    while (decimals < 6 && std::abs(scaled - std::round(scaled)) > 1e-9) {
        scaled *= 10;
        ++decimals;
    }
    return Tlv::fvln(number, std::llround(scaled), decimals);
}

// A non-string or malformed value gives an invalid QDateTime, which tagFromView checks before
// building a time tag.
QDateTime isoTime(const QJsonValue &v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }

// Only JSON numbers count; a number written as text is refused, so that value stays in the named
// values.
bool isNumber(const QJsonValue &v) { return v.isDouble(); }

// A missing key gives 0, so every body item counts as the document's own.
int sentItemsOf(const FnDocument &d) { return d.extra.value(SentItemsKey).toInt(); }

} // namespace

Tlv sentTag(const QJsonObject &entry)
{
    namespace code = kassio::tlv::typecode;
    const int number = entry.value(QStringLiteral("tag")).toInt();
    const QJsonValue v = entry.value(QStringLiteral("value"));
    switch (entry.value(QStringLiteral("type")).toInt()) {
    case code::Byte: return Tlv::byte(number, static_cast<quint8>(v.toInt()));
    case code::UInt16: return Tlv::uint16(number, static_cast<quint16>(v.toInt()));
    case code::UInt32: return Tlv::uint32(number, static_cast<quint32>(v.toDouble()));
    case code::Fvln:
    case code::FvlnEx: return fvlnOf(number, v.toDouble());
    case code::UnixTime: return Tlv::unixTime(number, isoTime(v));
    case code::Text: return Tlv::text(number, v.toString());
    case code::Stlv: {
        std::vector<Tlv> members;
        for (const QJsonValue &m : entry.value(QStringLiteral("members")).toArray())
            members.push_back(sentTag(m.toObject()));
        return Tlv::stlv(number, std::move(members));
    }
    default: return Tlv::bytes(number, QByteArray::fromHex(v.toString().toLatin1()));
    }
}

bool boundToOperation(const QJsonValue &entry) { return entry.toObject().value(QStringLiteral("operation")).toBool(); }

// The inverse of tagFromView: the JSON shape chosen here is the one tagFromView demands.
QJsonValue viewValue(const Tlv &t)
{
    switch (t.format) {
    case Format::Byte:
    case Format::UInt16:
    case Format::UInt32:
    case Format::Vln: return static_cast<qint64>(t.toUInt());
    // 150 kopecks shows as the text "15000".
    case Format::Amount: return QString::number(static_cast<qint64>(t.toUInt()) * 100);
    case Format::Fvln: return t.toDouble();
    case Format::UnixTime: {
        const QDateTime u = t.toTime();
        // Rebuilding from date and time drops whatever time spec toTime gave, so the text is the
        // clock's wall time.
        return QDateTime(u.date(), u.time()).toString(Qt::ISODate);
    }
    case Format::Text: return t.toText();
    case Format::Bytes:
    case Format::Stlv: break;
    }
    // Bytes and STLV both show as the hex of the raw value.
    return QString::fromLatin1(t.value.toHex());
}

// Each format first checks the JSON type, then the built tag is compared back. Amount divides by
// 100, so "15000" gives 150 kopecks and reads back equal, while "15050" also gives 150 but reads
// back "15000" and is refused. STLV is never built from a view value.
std::optional<Tlv> tagFromView(int number, const QJsonValue &v)
{
    const kassio::tlv::TagInfo *info = kassio::tlv::find(number);
    if (!info)
        return std::nullopt;
    std::optional<Tlv> t;
    switch (info->format) {
    case Format::Byte:
        if (isNumber(v))
            t = Tlv::byte(number, static_cast<quint8>(v.toInteger()));
        break;
    case Format::UInt16:
        if (isNumber(v))
            t = Tlv::uint16(number, static_cast<quint16>(v.toInteger()));
        break;
    case Format::UInt32:
        if (isNumber(v))
            t = Tlv::uint32(number, static_cast<quint32>(v.toInteger()));
        break;
    case Format::Vln:
        if (isNumber(v))
            t = Tlv::vln(number, static_cast<quint64>(v.toInteger()));
        break;
    case Format::Amount:
        if (v.isString())
            t = Tlv::amount(number, v.toString().toLongLong() / 100);
        break;
    case Format::Fvln:
        if (isNumber(v))
            t = fvlnOf(number, v.toDouble());
        break;
    case Format::UnixTime:
        if (isoTime(v).isValid())
            t = Tlv::unixTime(number, isoTime(v));
        break;
    case Format::Text:
        if (v.isString())
            t = Tlv::text(number, v.toString());
        break;
    case Format::Bytes:
        if (v.isString())
            t = Tlv::bytes(number, QByteArray::fromHex(v.toString().toLatin1()));
        break;
    case Format::Stlv: break;
    }
    // Only a value that reads back as given goes into the body: a sum finer
    // than a kopeck, text outside the drive's code page or a number out of
    // the format's range stays as it was given.
    if (!t || viewValue(*t) != v)
        return std::nullopt;
    return t;
}

void setDocumentBody(FnDocument &d, std::vector<Tlv> leading, const QJsonObject &tags, const QJsonArray &sent,
                     SentTags placement)
{
    std::vector<Tlv> items = std::move(leading);
    // count is captured before anything is appended, so only the leading items are searched, not
    // tags added by this loop.
    const auto inLeading = [&, count = items.size()](int number) {
        return std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count),
                           [number](const Tlv &t) { return t.tag == number; });
    };
    QJsonObject named;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        bool numbered = false;
        const int number = it.key().toInt(&numbered);
        if (numbered && inLeading(number))
            continue;
        // Non-numeric keys, tags missing from the dictionary and values that fail the round trip
        // are all kept as named values.
        if (const auto t = numbered ? tagFromView(number, it.value()) : std::nullopt)
            items.push_back(*t);
        else
            named.insert(it.key(), it.value());
    }
    int sentItems = 0;
    // With AlreadyInBody nothing is appended and sentItems stays 0, so readBody treats every body
    // item, the sent ones included, as the document's own.
    if (placement != SentTags::AlreadyInBody) {
        for (const QJsonValue &entry : sent) {
            if (placement == SentTags::AppendDocumentOnes && boundToOperation(entry))
                continue;
            items.push_back(sentTag(entry.toObject()));
            ++sentItems;
        }
    }
    d.body = kassio::tlv::encode(items);
    // Everything previously in extra is discarded; only the named values and sent entries of this
    // call remain.
    d.extra = {};
    if (!named.isEmpty())
        d.extra.insert(NamedKey, named);
    if (!sent.isEmpty()) {
        d.extra.insert(SentKey, sent);
        d.extra.insert(SentItemsKey, sentItems);
    }
    // Refreshes d.tags so the view matches the new body at once.
    d.readBody();
}

// tags is taken by value so "sent" and "tlv" are removed before the rest is read as a tag map. A
// hex field that fails to decode gives an empty leading list.
void setDocumentBodyFromJson(FnDocument &d, QJsonObject tags)
{
    const QJsonArray sent = tags.take(SentKey).toArray();
    const QJsonValue hex = tags.take(LegacyTlvKey);
    if (hex.isString()) {
        // A receipt: its TLV held the sent tags already.
        auto leading = kassio::tlv::decode(QByteArray::fromHex(hex.toString().toLatin1()));
        setDocumentBody(d, leading.value_or(std::vector<Tlv>{}), tags, sent, SentTags::AlreadyInBody);
    } else {
        setDocumentBody(d, {}, tags, sent, SentTags::Append);
    }
}

void FnDocument::readBody()
{
    // Named values come first; a body tag with the same number overwrites its entry.
    tags = extra.value(NamedKey).toObject();
    const auto items = kassio::tlv::decode(body);
    if (items) {
        // The document's own tags; the sent ones at the end are in "sent".
        const auto own = static_cast<std::ptrdiff_t>(items->size()) - std::max(0, sentItemsOf(*this));
        for (std::ptrdiff_t i = 0; i < own; ++i) {
            const Tlv &t = (*items)[static_cast<std::size_t>(i)];
            if (t.format != Format::Stlv)   // composites live in the body only
                tags.insert(QString::number(t.tag), viewValue(t));
        }
    }
    if (extra.contains(SentKey))
        tags.insert(SentKey, extra.value(SentKey));
}

void FnDocument::setTag(int number, const QJsonValue &value)
{
    std::vector<Tlv> items = kassio::tlv::decode(body).value_or(std::vector<Tlv>{});
    // The sent tail is cut off, clamped to the item count, and appended again after the change, so
    // the new tag lands at the end of the own items and the tail keeps its place. A body that
    // fails to decode is rebuilt from this tag alone.
    const auto sentFrom = items.end() - std::clamp<std::ptrdiff_t>(sentItemsOf(*this), 0, static_cast<std::ptrdiff_t>(items.size()));
    std::vector<Tlv> sentItems(sentFrom, items.end());
    items.erase(sentFrom, items.end());
    // Every copy of the tag is removed from both the body and the named values before the new
    // value is placed in one of them, so it never appears twice.
    std::erase_if(items, [number](const Tlv &t) { return t.tag == number; });
    QJsonObject named = extra.value(NamedKey).toObject();
    named.remove(QString::number(number));
    if (const auto t = tagFromView(number, value))
        items.push_back(*t);
    else
        named.insert(QString::number(number), value);
    items.insert(items.end(), sentItems.begin(), sentItems.end());
    body = kassio::tlv::encode(items);
    if (named.isEmpty())
        extra.remove(NamedKey);
    else
        extra.insert(NamedKey, named);
    readBody();
}

} // namespace emu
