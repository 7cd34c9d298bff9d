#pragma once
// What the register does to a text before it reaches the paper, in one place:
// numeric references decoded, characters its font has no glyph for turned
// into "?", lines cut or wrapped to the font's width, and the three forms a
// line of the print buffer can be read back in.

#include <QString>
#include <QStringList>

#include <vector>

namespace emu::model {

// The register prints in code page 1251. "&#N;" names the character of that
// code page with code N (0..255) or, past 255, the Unicode code point N; a
// reference that names nothing stays as typed. Every character without a
// glyph (control characters, code points outside the code page) becomes "?".
QString printableText(const QString &text);
bool hasGlyph(char32_t codePoint);

// Characters a line holds: the font's print width divided by its character
// width, 40 for a font that reports no character width.
int columnsOf(int printWidth, int charWidth);

// One line as it goes to the paper: what was sent for it and what prints.
struct LaidOutLine {
    QString sent;
    QString text;
};
// The lines a text takes: split at line breaks, each line made printable,
// then wrapped into pieces of 'columns' characters (wrap) or cut to that
// width (no wrap). An empty text is one empty line.
std::vector<LaidOutLine> layoutLines(const QString &text, int columns, bool wrap);

// A line of the print buffer read back (PrintBufferFormat):
// 0 as it was sent, 1 the printed text without trailing blanks, 2 every
// character position of the printed line, filled with blanks to its width.
enum class BufferFormat { AsSent = 0, TextOnly = 1, AllCharacters = 2 };
QString bufferLineText(const QString &sent, const QString &printed, int columns, BufferFormat format);

} // namespace emu::model
