#pragma once
// The user font (font 9) a register takes from a font file: a four-byte
// mark "SPF1", the character width and height in dots (one byte each), then
// the 256 characters, each its height in rows of whole bytes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace emu::model {

struct UserFont {
    int charWidth = 0;
    int charHeight = 0;
    QString hash; // MD5 of the whole file, upper-case hexadecimal
};

inline constexpr int UserFontNumber = 9;
inline constexpr int MaxUserFontWidth = 48;
inline constexpr int MaxUserFontHeight = 64;

// The font the data describe; none (with why) when they are no font file.
std::optional<UserFont> parseUserFont(const QByteArray &data, QString *why = nullptr);
// A font file of that size with every glyph blank (tests, the sample font).
QByteArray makeUserFont(int charWidth, int charHeight);

} // namespace emu::model
