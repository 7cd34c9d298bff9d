// Feeds arbitrary bytes to the marking code parser, the GTIN extraction, the
// drive's recognition and (read as Latin-1 text) the pasted-code conversion:
// none may crash or read out of bounds, every offset the parser reports must
// point at its AI inside the data, and the four must agree with each other.
#include "common/MarkingCode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kassio::marking;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The AI ai is at offset and its value of valueSize characters ends inside the data.
bool aiAt(const QByteArray &code, int offset, QByteArrayView ai, int valueSize)
{
    return offset + ai.size() + valueSize <= code.size() && QByteArrayView(code).sliced(offset, ai.size()) == ai;
}

bool allDigits(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void checkParse(const QByteArray &code, int result, const TMarkingDesc &d)
{
    require(result == 0 || result == 1 || result == 3 || result == 5);
    require(!d.is_crypto_asymmetric_short && !d.is_crypto_asymmetric_short_legacy);
    if (result == 5)
        require(code.size() == 20);
    if (result != 0)
        return;
    switch (code.size()) {
    case 8: require(d.data_type == Ean8); return;
    case 13: require(d.data_type == Ean13); return;
    case 14: require(d.data_type == Itf14); return;
    case 20: require(d.data_type == Fur && code[2] == '-' && code[9] == '-'); return;
    case 29: require(d.data_type == DataMatrix && d.is_crypto_tobacco); return;
    default: break;
    }
    require(d.data_type == DataMatrix && !d.is_crypto_tobacco);
    require(!d.is_gtin_present || aiAt(code, d.kiz_id_offset, "01", 14));
    require(!d.is_sscc_present || aiAt(code, d.sscc_offset, "00", 18));
    require(!d.is_expdate_present || aiAt(code, d.expdate_offset, "17", 1));
    require(!d.is_serial_present || (d.serial_size >= 1 && d.serial_size <= 20
                                     && aiAt(code, d.serial_offset, "21", d.serial_size)));
    require(d.up_size <= 6 && (d.up_size == 0 || aiAt(code, d.up_offset, "8005", d.up_size)));
    require(!d.is_crypto_asymmetric || d.is_crypto_symmetric || aiAt(code, d.kpkiz_id_offset, "91", 1));
    require(!d.is_crypto_symmetric || aiAt(code, d.kpkiz_id_offset, "93", 1));
    require(d.kpkiz_sign_size == 0 || aiAt(code, d.kpkiz_sign_offset, "92", d.kpkiz_sign_size));
    // The walk ends at the crypto tail: never both kinds of it.
    require(!(d.is_crypto_symmetric && d.kpkiz_sign_size != 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray code(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TMarkingDesc desc;
    const int result = parse_gs1(code, desc);
    checkParse(code, result, desc);

    const QString gtin = GetGTIN(code);
    require(gtin.isEmpty() || (gtin.size() == 14 && allDigits(gtin) && result == 0 && desc.data_type == DataMatrix));
    if (!gtin.isEmpty())
        require(code.sliced(desc.is_crypto_tobacco ? 0 : desc.kiz_id_offset + 2, 14) == gtin.toLatin1());

    const TRecognition r = recognise(code);
    require(r.markingType == (result == 0 ? int(desc.data_type) : Unrecognised));
    require(r.gtin == gtin);
    require(r.serial == (result == 0 && desc.is_serial_present
                             ? QString::fromLatin1(code.sliced(desc.serial_offset + 2, desc.serial_size))
                             : QString()));
    require(r.markingTypeEx == 0 || r.markingTypeEx == 1 || r.markingTypeEx == 2 || r.markingTypeEx == 3
            || r.markingTypeEx == 255);
    require(r.markingType2 == 0 || r.markingType2 == 1 || r.markingType2 == 2 || r.markingType2 == 4
            || r.markingType2 == 5 || r.markingType2 == 255);
    if (r.markingType != DataMatrix)
        require(r.markingTypeEx == 255 && r.markingType2 == (result == 0 ? 255 : 0));
    require((r.markingTypeEx == 2) == (result == 0 && desc.is_crypto_tobacco));
    require(!r.checkableInDrive || ((r.markingType2 == 2 || r.markingType2 == 4) && desc.is_crypto_asymmetric));

    // Pasted text: line breaks gone, never longer, plain text kept as it is,
    // and a second pass changes nothing (no escape is made by the first).
    const QString text = QString::fromLatin1(code);
    const QByteArray bytes = codeBytes(text);
    require(bytes.size() <= code.size() && !bytes.contains('\r') && !bytes.contains('\n'));
    if (!code.contains('<') && !code.contains('\\') && !code.contains('\r') && !code.contains('\n'))
        require(bytes == code);
    require(codeBytes(QString::fromLatin1(bytes)) == bytes);
    return 0;
}
