#pragma once
// Fiscal document data as TLV: the tag dictionary (numbers, names, formats,
// lengths, labels and descriptions from FiscalTags.def), the codec the drive
// writes its documents with, and one text rendering of a document. Needs Qt
// Core only, so the emulator, the driver and both programs share it.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace kassio {

// Tag numbers by name: kassio::tag::UserInn and so on.
namespace tag {
#define KASSIO_TAG(number, name, format, length, label, description) inline constexpr int name = number;
#include "common/FiscalTags.def"
#undef KASSIO_TAG
} // namespace tag

namespace tlv {

// How a tag's value is written. Amount is a VLN counting kopecks.
enum class Format { Byte, UInt16, UInt32, Vln, Amount, Fvln, UnixTime, Text, Bytes, Stlv };

// The component's TagType codes (FNSendTag, FNAddTag, FNGetTagDescription).
namespace typecode {
inline constexpr int Byte = 0;
inline constexpr int UInt16 = 1;
inline constexpr int UInt32 = 2;
inline constexpr int Vln = 3;
inline constexpr int Fvln = 4;
inline constexpr int BitField = 5;
inline constexpr int UnixTime = 6;
inline constexpr int Text = 7;
inline constexpr int Stlv = 8;
inline constexpr int Bytes = 9;
inline constexpr int FvlnEx = 11;
} // namespace typecode

int typeCode(Format format);
// The format a TagType code writes; none for a code no tag can have.
std::optional<Format> formatOfTypeCode(int code);

struct TagInfo {
    int number;
    const char *name;          // the constant's name
    Format format;
    int maxLength;             // bytes of the value
    const char *label;         // printed
    const char *description;   // what FNGetTagDescription answers
};

// The dictionary, ordered by number.
std::span<const TagInfo> dictionary();
const TagInfo *find(int number);

// One tag: its number, its value as written, and the format the value is in
// (from the dictionary when decoded; Bytes for a tag it does not know).
struct Tlv {
    int tag = 0;
    Format format = Format::Bytes;
    QByteArray value;            // as written; for a composite, its encoded members
    std::vector<Tlv> children;   // the members of a composite (STLV)

    // Values in the tag's own format. Integers are little-endian; a VLN takes
    // the fewest bytes that hold it; FVLN is a decimal-point position byte and
    // a VLN mantissa; time is seconds of the register's clock as if UTC; text
    // is code page 866.
    static Tlv byte(int tag, quint8 v);
    static Tlv uint16(int tag, quint16 v);
    static Tlv uint32(int tag, quint32 v);
    static Tlv vln(int tag, quint64 v);
    static Tlv amount(int tag, qint64 kopecks);     // negative amounts are written as 0
    static Tlv fvln(int tag, qint64 mantissa, int decimals);
    static Tlv unixTime(int tag, const QDateTime &t);
    static Tlv text(int tag, const QString &s);
    static Tlv bytes(int tag, const QByteArray &b);
    static Tlv stlv(int tag, std::vector<Tlv> members);

    quint64 toUInt() const;          // integers, VLN, Amount; at most 8 bytes are read
    double toDouble() const;         // FVLN (and the integers)
    QString toText() const;
    QDateTime toTime() const;        // UTC wall clock, see above
    const Tlv *member(int tag) const;
};

// Encoding. The length field is 16 bits: a value over 65 535 bytes cannot be
// written, and encode gives an empty array then.
QByteArray encode(const Tlv &t);
QByteArray encode(const std::vector<Tlv> &items);

// Decoding: any bytes are safe. A list that does not end exactly at the end
// of the input (a truncated tag, a length past the end) is no list. Members
// of tags the dictionary calls composite are decoded too, nested up to
// kMaxDepth levels; a composite whose members do not decode stays a value of
// bytes.
inline constexpr int kMaxDepth = 8;
std::optional<std::vector<Tlv>> decode(QByteArrayView bytes);

// A value as a person reads it: amounts with two decimals, time as
// "dd.MM.yyyy hh:mm", text as text, unknown bytes in hexadecimal.
QString valueText(const Tlv &t);
// A document's tags as lines "LABEL: value", or "[1040] LABEL: value" with
// tag numbers; members of a composite follow it, indented.
QStringList renderLines(const std::vector<Tlv> &items, bool showTagNumbers);
QString labelOf(int tag);

// Code page 866, the drive's text encoding (characters it lacks become '?').
QByteArray toCp866(const QString &text);
QString fromCp866(QByteArrayView bytes);

} // namespace tlv
} // namespace kassio
