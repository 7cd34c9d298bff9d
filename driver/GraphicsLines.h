#pragma once
// Pictures as the register's graphics lines. A line is packed eight dots to
// a byte, dot 8k + i in bit i of byte k (the leftmost dot of a byte is its
// least significant bit); dots past the picture are white. The test bench's
// image page and the component's LoadImage pack the same way and differ only
// in which pixels they call black.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace kassio {

inline constexpr int GraphicsLineBytes = 40;   // the extended buffer: 320 dots
inline constexpr int Graphics512LineBytes = 64; // the 512 buffer

// Row y of the picture as 'bytes' bytes, the picture's pixel x at dot
// x + offset; pixels pushed past the line are cut.
QByteArray packRow(const QImage &image, int y, int bytes, int offset, const std::function<bool(QRgb)> &black);

// Only pure black (red, green and blue all 0) is black: a picture not in
// black and white is converted first.
bool isPureBlack(QRgb pixel);
// LoadImage's rule: the pixel laid over white (its transparency counted) is
// black when its grey level (qGray: 11 R + 16 G + 5 B over 32) is below the
// middle, 128. One fixed rule, so the same file always gives the same lines.
bool isDarkPixel(QRgb pixel);

// How many lines of lineBytes one command carries when 'reserved' bytes of
// maxCmdLength go to the command's own fields; 0 when not even one fits.
int linesPerCommand(int maxCmdLength, int reserved, int lineBytes);

// LineData carries bytes one character a byte (Latin-1), never through a
// code page: every byte value arrives as it was sent.
inline QString lineDataText(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

} // namespace kassio
