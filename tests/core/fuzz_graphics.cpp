// Feeds arbitrary line data to the register's graphics commands (as bytes
// and as hex text, at any line number, length and scale) and arbitrary
// picture files to the packing LoadImage uses: none may crash, hang or
// touch memory out of bounds.
#include "driver/FrameCodec.h"
#include "driver/GraphicsLines.h"
#include "emulator/EmulatedRegister.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Both statics outlive single inputs, so the register keeps its state between runs; dir is
    // declared first because the register's database path comes from it.
    static QTemporaryDir dir;
    static emu::EmulatedRegister reg(dir.filePath(QStringLiteral("fuzz.db")));
    // Bytes 0 to 3 pick the method, line, a small number and flag bits; the rest is line or
    // picture data.
    if (size < 4)
        return 0;
    using kassio::MethodId;
    using kassio::PropId;
    static const MethodId methods[] = {MethodId::LoadLineData,   MethodId::LoadLineDataEx,   MethodId::WideLoadLineData,
                                       MethodId::LoadGraphics512, MethodId::DrawScale,       MethodId::PrintGraphics512,
                                       MethodId::PrintLine};
    const MethodId method = methods[data[0] % std::size(methods)];
    // The signed byte times 10 spans -1280 to 1270, so negative line numbers are tried as well;
    // byte 0xF6 gives -10, then -100.
    const int line = static_cast<std::int8_t>(data[1]) * 10;
    const int small = data[2];
    const QByteArray rest(reinterpret_cast<const char *>(data + 4), static_cast<qsizetype>(size - 4));

    kassio::Request request;
    request.method = method;
    // PrintLine gets small times 300 (up to 76500) as its line number; flag bit 4 sets byte
    // swapping, bit 8 reads the data as UTF-8 rather than Latin-1, and bit 16 sets LineDataHex's
    // third field.
    request.props = {{PropId::LineNumber, method == MethodId::PrintLine ? small * 300 : line, true},
                     {PropId::FirstLineNumber, line, true},
                     {PropId::LastLineNumber, line + small, true},
                     {PropId::LineLength, small % 70, true},
                     {PropId::GraphBufferType, data[3] % 3, true},
                     {PropId::HorizScale, small, true},
                     {PropId::VertScale, 1, true},
                     {PropId::UseReceiptRibbon, true, true},
                     {PropId::LineSwapBytes, (data[3] & 4) != 0, true},
                     {PropId::LineData, (data[3] & 8) ? QString::fromUtf8(rest) : QString::fromLatin1(rest), true},
                     {PropId::LineDataHex, QString::fromLatin1(rest), (data[3] & 16) != 0}};
    const auto methodInputs = kassio::methodInputs(method);
    // Only the properties the chosen method takes as inputs stay in the request.
    std::erase_if(request.props, [&](const kassio::PropValue &p) {
        return std::find(methodInputs.begin(), methodInputs.end(), p.id) == methodInputs.end();
    });
    reg.execute(request);
    if (size > 1000)
        reg.clearTape();

    // The same bytes are also tried as a picture; only pictures up to 4096 by 64 are packed, row
    // by row, with small - 128 (from -128 to 127) as the fourth argument to packRow.
    const QImage image = QImage::fromData(rest);
    if (!image.isNull() && image.width() <= 4096 && image.height() <= 64)
        for (int y = 0; y < image.height(); ++y)
            kassio::packRow(image, y, kassio::GraphicsLineBytes, small - 128, kassio::isDarkPixel);
    return 0;
}
