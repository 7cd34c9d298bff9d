/*
 * Reads and builds user font files. parseUserFont checks the four-byte mark, the glyph size
 * against the limits and that the length is exactly 256 glyphs of that size, then fingerprints the
 * whole file with MD5. makeUserFont writes the same layout with every glyph blank, which
 * parseUserFont accepts whenever the size is within the limits.
 */
#include "emulator/model/UserFont.h"

#include <QCryptographicHash>

namespace emu::model {
namespace {

const QByteArray Mark = QByteArrayLiteral("SPF1");
constexpr int HeaderSize = 6;

// Each glyph row is padded to whole bytes: a 12×24 glyph takes 2 × 24 = 48 bytes, and a 9-dot wide
// one also takes 2 bytes a row.
qsizetype glyphBytes(int width, int height) { return static_cast<qsizetype>((width + 7) / 8) * height; }

} // namespace

std::optional<UserFont> parseUserFont(const QByteArray &data, QString *why)
{
    const auto refuse = [why](const QString &text) -> std::optional<UserFont> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    // The size check comes first so that reading bytes 4 and 5 below stays inside the data.
    if (data.size() < HeaderSize || !data.startsWith(Mark))
        return refuse(QStringLiteral("не файл шрифта"));
    UserFont font;
    font.charWidth = static_cast<unsigned char>(data[4]);
    font.charHeight = static_cast<unsigned char>(data[5]);
    if (font.charWidth < 1 || font.charWidth > MaxUserFontWidth || font.charHeight < 1
        || font.charHeight > MaxUserFontHeight)
        return refuse(QStringLiteral("размер символа %1x%2 вне 1..%3 x 1..%4")
                          .arg(font.charWidth)
                          .arg(font.charHeight)
                          .arg(MaxUserFontWidth)
                          .arg(MaxUserFontHeight));
    // For 12×24 glyphs the file must be 6 + 256 × 48 = 12294 bytes; a single byte more or less is
    // refused.
    if (data.size() != HeaderSize + 256 * glyphBytes(font.charWidth, font.charHeight))
        return refuse(QStringLiteral("длина файла не соответствует размеру символа"));
    // The hash covers the header as well as the glyphs, so two fonts with the same glyphs but
    // different sizes get different hashes.
    font.hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
    return font;
}

QByteArray makeUserFont(int charWidth, int charHeight)
{
    QByteArray data = Mark;
    data.append(static_cast<char>(charWidth));
    data.append(static_cast<char>(charHeight));
    // The sizes are not checked here; the glyph area is zero bytes of the computed length.
    data.append(QByteArray(256 * glyphBytes(charWidth, charHeight), '\0'));
    return data;
}

} // namespace emu::model
