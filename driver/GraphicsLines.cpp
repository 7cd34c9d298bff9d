/*
 * Packs picture rows into graphics line bytes, with two rules for which pixels print black, and
 * sizes batches of lines per command.
 */
#include "driver/GraphicsLines.h"

namespace kassio {

QByteArray packRow(const QImage &image, int y, int bytes, int offset, const std::function<bool(QRgb)> &black)
{
    // A row outside the picture comes back all white. Negative bytes give an empty line.
    QByteArray line(qMax(0, bytes), '\0');
    if (y < 0 || y >= image.height())
        return line;
    const int dots = bytes * 8;
    for (int x = 0; x < image.width(); ++x) {
        const int dot = x + offset;
        if (dot < 0)
            continue;
        if (dot >= dots)
            break;
        // With bytes 2 and offset 3, pixel x 6 lands on dot 9, which sets bit 1 of byte 1.
        if (black(image.pixel(x, y)))
            line[dot / 8] = static_cast<char>(static_cast<unsigned char>(line[dot / 8]) | 1u << (dot % 8));
    }
    return line;
}

bool isPureBlack(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0; }

bool isDarkPixel(QRgb pixel)
{
    const int a = qAlpha(pixel);
    // Transparency blends toward white: fully transparent gives 255, which is white.
    // Half-transparent black (a 128) gives 127, which is black.
    const int grey = (qGray(pixel) * a + 255 * (255 - a)) / 255;
    return grey < 128;
}

int linesPerCommand(int maxCmdLength, int reserved, int lineBytes)
{
    if (lineBytes <= 0 || maxCmdLength - reserved < lineBytes)
        return 0;
    // For maxCmdLength 250, reserved 10 and lineBytes 40: 240 / 40 gives 6 lines.
    return (maxCmdLength - reserved) / lineBytes;
}

} // namespace kassio
