/*
 * Turns text sent for printing into what the register's font can show and lays it out in columns.
 * printableText() decodes &#N; references, taking numbers up to 0xFF as code page 1251 codes and
 * larger ones as Unicode, then replaces any character without a glyph by '?'. layoutLines() splits
 * the text at line breaks and cuts or wraps each line. bufferLineText() chooses how a line is kept
 * in the print buffer.
 */
#include "emulator/model/PrintText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace emu::model {
namespace {

// Code page 1251, codes 0x80..0xBF (0xC0..0xFF are А..я in order); 0 where
// the code page has no character.
constexpr std::array<char16_t, 64> Upper1251{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The character of code page 1251 with this code; 0 for none.
char32_t fromCodePage(int code)
{
    if (code < 0x80)
        return static_cast<char32_t>(code);
    // E.g. 0xC5 maps to 0x0410 + 5 = 0x0415.
    if (code < 0xC0)
        return Upper1251[static_cast<std::size_t>(code - 0x80)];
    return static_cast<char32_t>(0x0410 + code - 0xC0);
}

} // namespace

bool hasGlyph(char32_t c)
{
    // Control characters and 0x7F have no glyph.
    if (c < 0x20 || c == 0x7F)
        return false;
    if (c < 0x80)
        return true;
    if (c >= 0x0410 && c <= 0x044F)
        return true;
    // Table entries 0, 0x00A0 and 0x00AD never match here; the return below accepts 0x00A0 alone.
    for (char16_t u : Upper1251)
        if (u != 0 && u != 0x00A0 && u != 0x00AD && c == u)
            return true;
    return c == 0x00A0; // a no-break space prints as a blank
}

QString printableText(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("&#(\\d{1,7});"));
    // Most lines hold no reference and no character the font lacks.
    const auto printable = [](const QString &t) {
        const QList<uint> codes = t.toUcs4();
        return std::all_of(codes.begin(), codes.end(), [](uint c) { return hasGlyph(c); });
    };
    // Fast path: such text is returned unchanged.
    if (!text.contains(u"&#") && printable(text))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        decoded += QStringView(text).mid(from, m.capturedStart() - from);
        const uint n = m.captured(1).toUInt();
        // E.g. &#200; is code page byte 0xC8 and decodes to 0x0418, while &#1048; is taken as
        // 0x0418 directly.
        const char32_t c = n <= 0xFF ? fromCodePage(static_cast<int>(n)) : static_cast<char32_t>(n);
        // A value above the Unicode range keeps its reference text as written. &#0; yields
        // character 0, which the pass below turns into '?'.
        if (n <= 0xFF && c == 0 && n != 0)
            decoded += u'?'; // a code the code page leaves empty
        else if (n > 0x10FFFF)
            decoded += m.captured(0);
        else
            decoded += QString::fromUcs4(&c, 1);
        from = m.capturedEnd();
    }
    decoded += QStringView(text).mid(from);

    QString out;
    out.reserve(decoded.size());
    // Decoded characters face the same glyph check as literal ones.
    for (char32_t c : decoded.toUcs4())
        out += hasGlyph(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
    return out;
}

int columnsOf(int printWidth, int charWidth)
{
    // A zero or negative character width falls back to 40 columns. Otherwise the result is e.g.
    // 576 / 12 = 48, and never fewer than 1.
    if (charWidth <= 0)
        return 40;
    return std::max(1, printWidth / charWidth);
}

std::vector<LaidOutLine> layoutLines(const QString &text, int columns, bool wrap)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    columns = std::max(1, columns);
    std::vector<LaidOutLine> out;
    // An empty text still yields one empty line. Each pair keeps the line as sent beside its
    // printed form.
    for (const QString &sent : text.split(breaks)) {
        const QString line = printableText(sent);
        // Without wrapping, a long line is cut to the columns. With wrapping, e.g. 100 characters
        // in 40 columns give lines of 40, 40 and 20.
        if (!wrap || line.size() <= columns) {
            out.push_back({sent, line.left(columns)});
            continue;
        }
        for (qsizetype i = 0; i < line.size(); i += columns)
            out.push_back({sent, line.mid(i, columns)});
    }
    return out;
}

QString bufferLineText(const QString &sent, const QString &printed, int columns, BufferFormat format)
{
    switch (format) {
    case BufferFormat::AsSent: return sent;
    case BufferFormat::TextOnly: {
        qsizetype end = printed.size();
        // TextOnly drops trailing blanks.
        while (end > 0 && printed.at(end - 1) == u' ')
            --end;
        return printed.left(end);
    }
    case BufferFormat::AllCharacters: break;
    }
    // AllCharacters pads to the column count but never cuts a longer line.
    return printed.leftJustified(std::max<qsizetype>(columns, printed.size()), u' ');
}

} // namespace emu::model
