/*
 * Recognises marking codes of goods: parse_gs1 sorts a code by its length or walks its GS1
 * application identifiers against AiTable, filling a TMarkingDesc with offsets and sizes. GetGTIN
 * and recognise run parse_gs1 first and then read the GTIN and the serial back out of the code
 * through those offsets, so an offset must stay the position of the AI's first digit. codeBytes
 * turns typed or pasted text into the raw bytes these functions take.
 */
#include "common/MarkingCode.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>

namespace kassio::marking {
namespace {

// The AIs a marking code may hold: a fixed field has exactly `length`
// characters, a variable one up to `length`.
struct AiInfo {
    std::string_view ai;
    bool fixed;
    int length;
};

// Lengths count only the value, not the AI's digits: "01" takes 14 digits after it, so the AI with
// its GTIN spans 16 bytes. Lookup is a linear scan.
constexpr AiInfo AiTable[] = {
    {"00", true, 18},    {"01", true, 14},    {"02", true, 14},    {"10", false, 20},   {"11", true, 6},
    {"13", true, 6},     {"15", true, 6},     {"17", false, 6},    {"21", false, 20},   {"240", false, 30},
    {"250", false, 30},  {"253", false, 30},  {"30", false, 8},    {"37", false, 8},    {"402", true, 17},
    {"410", true, 13},   {"411", true, 13},   {"412", true, 13},   {"413", true, 13},   {"414", true, 13},
    {"7003", false, 10}, {"8005", false, 6},  {"91", false, 4},    {"92", false, 88},   {"93", false, 4},
    {"94", true, 1},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// How many digits an AI has, from its first two.
qsizetype aiLength(char first, char second)
{
    // The AI's length is read from its first two digits: "01…" gives 1 and so 2 digits, "240…"
    // gives 24 and 3, "7003" gives 70 and 4. The caller has already checked that both characters
    // are digits.
    switch ((first - '0') * 10 + (second - '0')) {
    case 24: case 25: case 40: case 41:
        return 3;
    case 70: case 80:
        return 4;
    default:
        return 2;
    }
}

const AiInfo *findAi(std::string_view ai)
{
    const auto it = std::find_if(std::begin(AiTable), std::end(AiTable), [ai](const AiInfo &i) { return i.ai == ai; });
    // An AI whose digits are well formed but not in the table, such as "99", gives null, and
    // parse_gs1 then fails with 1.
    return it == std::end(AiTable) ? nullptr : it;
}

bool allDigits(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The GTIN of a code parse_gs1 accepted as desc.
QString gtinOf(const QByteArray &code, const TMarkingDesc &desc)
{
    if (desc.data_type != DataMatrix)
        return {};
    QByteArrayView gtin;
    if (desc.is_crypto_tobacco)
        gtin = QByteArrayView(code).first(14);
    else if (desc.is_gtin_present)
        gtin = QByteArrayView(code).sliced(desc.kiz_id_offset + 2, 14);
    if (gtin.isEmpty() || !allDigits(gtin))
        return {};
    return QString::fromLatin1(gtin);
}

} // namespace

int parse_gs1(const QByteArray &data, TMarkingDesc &desc)
{
    desc = {};
    const qsizetype size = data.size();
    // The offsets are quint16, so a longer code could not be described.
    if (size == 0 || size > MaxCodeLength)
        return 1;
    // Five lengths are settled before any AI is read, so a code of exactly 8, 13, 14, 20 or 29
    // bytes is never walked as a DataMatrix code.
    switch (size) {
    case 8:
        desc.data_type = Ean8;
        return 0;
    case 13:
        desc.data_type = Ean13;
        return 0;
    case 14:
        desc.data_type = Itf14;
        return 0;
    case 20:
        // Only the two dashes are checked, at indexes 2 and 9, matching the "СС-ЦЦЦЦЦЦ-…" shape.
        if (data[2] != '-' || data[9] != '-')
            return 5;
        desc.data_type = Fur;
        return 0;
    case 29:
        desc.is_crypto_tobacco = true;
        desc.data_type = DataMatrix;
        return 0;
    default:
        break;
    }

    desc.data_type = DataMatrix;
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype aiStart = pos;
        // An AI the data ends in the middle of is as malformed as a non-digit.
        if (size - aiStart < 2 || !isDigit(data[aiStart]) || !isDigit(data[aiStart + 1]))
            return 1;
        const qsizetype digits = aiLength(data[aiStart], data[aiStart + 1]);
        if (size - aiStart < digits || !allDigits(QByteArrayView(data).sliced(aiStart, digits)))
            return 1;
        const AiInfo *info = findAi(std::string_view(data.constData() + aiStart, digits));
        if (!info)
            return 1;
        const qsizetype valueStart = aiStart + digits;
        // The cast cannot lose bits because size was capped at MaxCodeLength above.
        const auto offset = static_cast<quint16>(aiStart);

        qsizetype valueSize = 0;
        // A fixed field needs no separator: after "01" and 14 digits starting at 0, the next AI is
        // read at 16.
        if (info->fixed) {
            if (size - valueStart < info->length)
                return 1;
            valueSize = info->length;
            pos = valueStart + valueSize;
        } else {
            // The crypto tail ends the walk, so its value is measured whole:
            // a signature longer than the AI allows is not a known kind.
            const bool tail = info->ai == "92" || info->ai == "93";
            // A variable field stops at its longest length even without a separator. For example,
            // AI 21 with its value starting at 18 in a 60-byte code stops at 38, and the next AI
            // is read there.
            const qsizetype limit = tail ? size : std::min(size, valueStart + info->length);
            qsizetype end = valueStart;
            while (end < limit && data[end] != GroupSeparator)
                ++end;
            valueSize = end - valueStart;
            // An AI followed at once by 1Dh or by the end of the data has an empty value.
            if (valueSize == 0)
                return 3;
            // A separator right after a field of the longest length is its end too.
            pos = end < size && data[end] == GroupSeparator ? end + 1 : end;
        }

        // AIs that are not listed here, such as 10 or 240, are stepped over without being
        // recorded.
        if (info->ai == "00") {
            desc.is_sscc_present = true;
            desc.sscc_offset = offset;
        } else if (info->ai == "01") {
            desc.is_gtin_present = true;
            desc.kiz_id_offset = offset;
        } else if (info->ai == "17") {
            desc.is_expdate_present = true;
            desc.expdate_offset = offset;
        } else if (info->ai == "21") {
            desc.is_serial_present = true;
            desc.serial_offset = offset;
            desc.serial_size = static_cast<quint16>(valueSize);
        } else if (info->ai == "8005") {
            desc.up_offset = offset;
            desc.up_size = static_cast<quint16>(valueSize);
        } else if (info->ai == "91") {
            desc.is_crypto_asymmetric = true;
            desc.kpkiz_id_offset = offset;
        } else if (info->ai == "92") {
            desc.kpkiz_sign_offset = offset;
            desc.kpkiz_sign_size = static_cast<quint16>(valueSize);
            // The walk returns here, so nothing after a separator that ends AI 92 is examined.
            return 0;
        } else if (info->ai == "93") {
            desc.is_crypto_symmetric = true;
            desc.kpkiz_id_offset = offset;
            return 0;
        }
    }
    return 0;
}

QString GetGTIN(const QByteArray &code)
{
    // Codes of seven bytes or fewer are refused before parsing, since the shortest recognised
    // kind, EAN-8, has eight.
    if (code.size() <= 7)
        return {};
    TMarkingDesc desc;
    if (parse_gs1(code, desc) != 0)
        return {};
    return gtinOf(code, desc);
}

QByteArray codeBytes(const QString &text)
{
    struct Escape {
        QStringView text;
        Qt::CaseSensitivity cs;
    };
    // Escapes are tried in this order at each position; the first that matches is replaced by one
    // 1Dh byte.
    static constexpr std::array<Escape, 6> Escapes{{
        {u"<0x1D>", Qt::CaseInsensitive},
        {u"<GS>", Qt::CaseSensitive},
        {u"\\x1d", Qt::CaseSensitive},
        {u"\\x1D", Qt::CaseSensitive},
        {u"\\u001d", Qt::CaseSensitive},
        {u"\\u001D", Qt::CaseSensitive},
    }};

    QString joined = text;
    // CR and LF are removed before scanning, so an escape broken across lines still matches.
    joined.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QStringView rest(joined);
    QByteArray out;
    out.reserve(rest.size());
    qsizetype i = 0;
    while (i < rest.size()) {
        const auto escape = std::find_if(Escapes.begin(), Escapes.end(), [&](const Escape &e) {
            return rest.sliced(i).startsWith(e.text, e.cs);
        });
        if (escape != Escapes.end()) {
            out.append(GroupSeparator);
            i += escape->text.size();
        } else {
            // Only the low byte is kept: a Cyrillic "А" (U+0410) becomes 10h.
            out.append(static_cast<char>(rest[i].unicode() & 0xFF));
            ++i;
        }
    }
    return out;
}

TRecognition recognise(const QByteArray &code)
{
    TRecognition r;
    TMarkingDesc desc;
    if (parse_gs1(code, desc) != 0)
        return r;
    r.markingType = desc.data_type;
    if (desc.data_type != DataMatrix) {
        r.markingType2 = 255;
        return r;
    }
    r.gtin = gtinOf(code, desc);
    if (desc.is_serial_present)
        r.serial = QString::fromLatin1(QByteArrayView(code).sliced(desc.serial_offset + 2, desc.serial_size));

    // The order matters: a tobacco code or an AI 93 tail is decided before the AI 92 signature
    // length is looked at.
    if (desc.is_crypto_tobacco) {
        r.markingTypeEx = 2;
        r.markingType2 = 1;
    } else if (desc.is_crypto_symmetric) {
        r.markingTypeEx = 1;
        r.markingType2 = 5;
    } else if (desc.kpkiz_sign_size == 88) {
        r.markingTypeEx = 0;
        r.markingType2 = 2;
    } else if (desc.kpkiz_sign_size == 44) {
        r.markingTypeEx = 3;
        r.markingType2 = 4;
    } else if (desc.kpkiz_sign_size == 0) {
        r.markingType2 = 1;
    }
    // A signature of any other length leaves the code not identified.
    r.checkableInDrive = (r.markingType2 == 2 || r.markingType2 == 4) && desc.is_crypto_asymmetric;
    return r;
}

} // namespace kassio::marking
