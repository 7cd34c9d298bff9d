/*
 * Turns a text into a square grid of QR modules with zxing-cpp and paints it. SetText encodes
 * through Encode and, only when that succeeds, replaces the text, size and modules together and
 * schedules a repaint. paintEvent rebuilds a monochrome image from the stored modules on each
 * paint, so nothing depends on an earlier paint surviving.
 */
#include "testbench/pages/payment/QrBox.h"

#include <QImage>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cmath>

namespace {
constexpr int QuietZone = 2;
}

TQrBox::TQrBox(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::vector<bool> TQrBox::Encode(const QString &text, int *size)
{
    *size = 0;
    try {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
        writer.setMargin(QuietZone);
        const ZXing::BitMatrix bits = writer.encode(text.toStdWString(), 0, 0);
        // A non-square or empty matrix is refused just like an encoding failure.
        if (bits.width() <= 0 || bits.width() != bits.height())
            return {};
        std::vector<bool> modules;
        modules.reserve(std::size_t(bits.width()) * std::size_t(bits.height()));
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x)
                modules.push_back(bits.get(x, y));
        *size = bits.width();
        return modules;
    } catch (const std::exception &) {
        // Too long for a QR code.
        return {};
    }
}

bool TQrBox::SetText(const QString &text)
{
    int size = 0;
    std::vector<bool> modules = Encode(text, &size);
    // A size of 0 means refused: the previous code, text and modules stay as they were.
    if (size == 0)
        return false;
    FText = text;
    FSize = size;
    FModules = std::move(modules);
    update();
    return true;
}

void TQrBox::Clear()
{
    FText.clear();
    FSize = 0;
    FModules.clear();
    update();
}

void TQrBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (FSize == 0)
        return;
    QImage bitmap(FSize, FSize, QImage::Format_Mono);
    bitmap.setColor(0, qRgb(255, 255, 255));
    bitmap.setColor(1, qRgb(0, 0, 0));
    for (int r = 0; r < FSize; ++r)
        for (int c = 0; c < FSize; ++c)
            bitmap.setPixel(c, r, Module(r, c) ? 1 : 0);
    // Scaled to the box's shorter side, from the top left corner.
    const double scale = width() < height() ? double(width()) / FSize : double(height()) / FSize;
    const int side = int(std::trunc(scale * FSize));
    painter.drawImage(QRect(0, 0, side, side), bitmap);
}
