#include "emulator/model/Barcode.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QStringDecoder>

#include <algorithm>
#include <exception>

namespace emu::model {
namespace {

ZXing::BarcodeFormat formatOf(Symbology s)
{
    using F = ZXing::BarcodeFormat;
    switch (s) {
    case Symbology::Code128: return F::Code128;
    case Symbology::Code39: return F::Code39;
    case Symbology::Code93: return F::Code93;
    case Symbology::Codabar: return F::Codabar;
    case Symbology::Itf:
    case Symbology::Itf14: return F::ITF;
    case Symbology::UpcA: return F::UPCA;
    case Symbology::UpcE: return F::UPCE;
    case Symbology::Ean13: return F::EAN13;
    case Symbology::Ean8: return F::EAN8;
    case Symbology::Pdf417: return F::PDF417;
    case Symbology::QrCode: return F::QRCode;
    case Symbology::Aztec: return F::Aztec;
    case Symbology::DataMatrix: return F::DataMatrix;
    }
    return F::None;
}

bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The check digit of a GTIN-style number (ITF-14 and the EAN family).
QChar gtinCheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].digitValue();
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// What the symbology accepts beyond the encoder's own checks: ITF-14 is
// thirteen digits and its check digit.
std::optional<QString> prepared(Symbology s, const QString &data)
{
    if (s == Symbology::Itf14) {
        if (!allDigits(data) || (data.size() != 13 && data.size() != 14))
            return std::nullopt;
        const QString body = data.left(13);
        return body + gtinCheckDigit(body);
    }
    if (s == Symbology::Itf && (!allDigits(data) || data.size() % 2 != 0))
        return std::nullopt;
    return data;
}

std::optional<SymbolMatrix> encode(Symbology s, const std::wstring &text, ZXing::CharacterSet charset,
                                   const SymbolOptions &options)
{
    try {
        ZXing::MultiFormatWriter writer(formatOf(s));
        writer.setMargin(0);
        if (charset != ZXing::CharacterSet::Unknown)
            writer.setEncoding(charset);
        if (options.eccLevel >= 0)
            writer.setEccLevel(options.eccLevel);
        const ZXing::BitMatrix bits = writer.encode(text, 0, 0);
        if (bits.width() <= 0 || bits.height() <= 0)
            return std::nullopt;
        SymbolMatrix m;
        m.width = bits.width();
        // A linear code comes back as rows that repeat its one row.
        m.height = isLinear(s) ? 1 : bits.height();
        m.modules.reserve(static_cast<std::size_t>(m.width) * m.height);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                m.modules.push_back(bits.get(x, y));
        return m;
    } catch (const std::exception &) {
        // The encoder refuses data its symbology cannot hold.
        return std::nullopt;
    }
}

} // namespace

bool isLinear(Symbology s)
{
    switch (s) {
    case Symbology::Pdf417:
    case Symbology::QrCode:
    case Symbology::Aztec:
    case Symbology::DataMatrix: return false;
    default: return true;
    }
}

std::optional<SymbolMatrix> encodeSymbol(Symbology symbology, const QString &data, const SymbolOptions &options)
{
    const std::optional<QString> text = prepared(symbology, data);
    if (!text || text->isEmpty())
        return std::nullopt;
    const bool latin1 = std::all_of(text->begin(), text->end(), [](QChar c) { return c.unicode() < 0x80; });
    if (isLinear(symbology) && !latin1)
        return std::nullopt;
    // Text beyond ASCII goes as UTF-8, marked as such where the symbology can.
    return encode(symbology, text->toStdWString(), latin1 ? ZXing::CharacterSet::Unknown : ZXing::CharacterSet::UTF8,
                  options);
}

std::optional<SymbolMatrix> encodeSymbol(Symbology symbology, const QByteArray &data, const SymbolOptions &options)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    if (!decoder.hasError())
        return encodeSymbol(symbology, text, options);
    if (isLinear(symbology))
        return std::nullopt;
    // Not text: every byte as the character of the same code, which the
    // symbology's byte mode carries unchanged.
    return encode(symbology, QString::fromLatin1(data).toStdWString(), ZXing::CharacterSet::ISO8859_1, options);
}

std::optional<DotPicture> drawSymbol(const SymbolMatrix &symbol, int moduleWidth, int moduleHeight, int maxWidth)
{
    moduleWidth = std::max(1, moduleWidth);
    moduleHeight = std::max(1, moduleHeight);
    if (symbol.width * moduleWidth > maxWidth)
        return std::nullopt;
    // Quiet zones in modules: ten beside a linear code, four around the
    // two-dimensional ones (what QR asks; the others need less). The paper
    // beside the line is blank too, so a narrower one still reads.
    const bool linear = symbol.height == 1;
    const int quietX = std::min(linear ? 10 : 4, (maxWidth / moduleWidth - symbol.width) / 2);
    const int quietY = linear ? 0 : 4;
    DotPicture picture;
    picture.width = (symbol.width + 2 * quietX) * moduleWidth;
    const int bytes = (picture.width + 7) / 8;
    const auto line = [&](int row) {
        QByteArray dots(bytes, '\0');
        if (row < 0 || row >= symbol.height)
            return dots;
        for (int x = 0; x < symbol.width; ++x) {
            if (!symbol.dark(x, row))
                continue;
            for (int d = (x + quietX) * moduleWidth, end = d + moduleWidth; d < end; ++d)
                dots[d / 8] = static_cast<char>(static_cast<unsigned char>(dots[d / 8]) | (0x80 >> (d % 8)));
        }
        return dots;
    };
    for (int row = -quietY; row < symbol.height + quietY; ++row) {
        const QByteArray dots = line(row);
        for (int i = 0; i < moduleHeight; ++i)
            picture.lines.push_back(dots);
    }
    return picture;
}

} // namespace emu::model
