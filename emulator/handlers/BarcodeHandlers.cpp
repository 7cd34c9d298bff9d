// Barcodes: the ones the register builds and prints as dots (graphics or
// line by line), the EAN-13 command, the printer's own barcode command, and
// the two-dimensional codes from the 2D block memory or given whole. Every
// symbol is encoded for real (model/Barcode) and lands on the tape with its
// dots, type and data.
#include "emulator/EmulatedRegister.h"
#include "emulator/model/Barcode.h"
#include "emulator/model/Graphics.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <type_traits>

namespace emu {
namespace {

using model::DotPicture;
using model::Station;
using model::Symbology;
using model::TapeBarcode;

// How the register was asked (TapeBarcode::method).
enum class Method { Graph = 0, Line = 1, Ean13 = 2, Printer = 3, TwoD = 4 };

inline constexpr int BlockSize = 64;          // a block of the 2D block memory
inline constexpr int BlockCount = 256;
const QString BlockSection = QStringLiteral("barcode2d");

// Which of the driver-built types a method draws: three Code 128 sets only
// line by line, the two-dimensional ones only as graphics.
struct DriverType {
    Symbology symbology;
    bool lines;
    bool graphics;
};

std::optional<DriverType> driverType(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2: return DriverType{Symbology::Code128, true, false};
    case 3: return DriverType{Symbology::QrCode, false, true};
    case 4: return DriverType{Symbology::Code128, true, true};
    case 5: return DriverType{Symbology::Code39, true, true};
    case 6: return DriverType{Symbology::Code93, true, true};
    case 7: return DriverType{Symbology::Itf14, true, true};
    case 8: return DriverType{Symbology::UpcA, true, true};
    case 9: return DriverType{Symbology::UpcE, true, true};
    case 10: return DriverType{Symbology::Pdf417, false, true};
    case 11: return DriverType{Symbology::Aztec, false, true};
    case 12: return DriverType{Symbology::Itf, true, true};
    default: return std::nullopt;
    }
}

int printWidth(const Context &c)
{
    int width = 0;
    for (const FontDef &f : c.model.fonts)
        width = std::max(width, f.printWidth);
    return width > 0 ? width : 576;
}

struct Hri {
    bool above = false;
    bool below = false;
    int font = 1;
};

// Puts the symbol on the tape, its human-readable text above and below as
// asked.
int printSymbol(Context &c, const TapeBarcode &record, const Hri &hri)
{
    const QString station = model::stationName(record.station);
    if (hri.above && !c.print(record.data, hri.font, station))
        return code::NoReceiptPaper;
    if (!c.print(record))
        return code::NoReceiptPaper;
    if (hri.below && !c.print(record.data, hri.font, station))
        return code::NoReceiptPaper;
    return code::Ok;
}

TapeBarcode recordOf(Method method, int type, const QString &data, const DotPicture &dots, QJsonObject parameters)
{
    return TapeBarcode{Station::Receipt, static_cast<int>(method), type, data, std::move(parameters), dots.width, dots.lines};
}

// The symbol drawn for a print: a linear code 'height' dots tall, a
// two-dimensional one in square modules. Nothing when it cannot be built
// or is wider than 'maxWidth'.
std::optional<DotPicture> drawn(const std::optional<model::SymbolMatrix> &symbol, int module, int height, int maxWidth)
{
    if (!symbol || module < 1 || (symbol->height == 1 && height < 1))
        return std::nullopt;
    return model::drawSymbol(*symbol, module, symbol->height == 1 ? height : module, maxWidth);
}

// A symbol printed as graphics is loaded into the extended graphics memory
// from line 'first' on (it stays there, as loaded lines do) and printed
// from there.
int throughGraphicsMemory(Context &c, int first, DotPicture &dots)
{
    using model::ExtendedLineBytes;
    QByteArray block;
    for (const QByteArray &line : dots.lines) {
        // The memory keeps the first dot of a byte in its low bit.
        QByteArray device = model::reverseBitsInBytes(line);
        device.resize(ExtendedLineBytes, '\0');
        block += device;
    }
    model::GraphicsMemory memory = model::GraphicsMemory::load(c.state, model::GraphicsBuffer::Extended);
    if (const int rc = memory.storeLines(first, block, ExtendedLineBytes))
        return rc;
    memory.store(c.state);
    c.changed();
    const int last = first + static_cast<int>(dots.lines.size()) - 1;
    dots.lines.clear();
    for (const QByteArray &line : memory.lines(first, last))
        dots.lines.push_back(model::rasterLine(line, dots.width));
    return code::Ok;
}

int printDriverBarcode(Context &c, Method method)
{
    const int type = c.call.i(P::BarcodeType);
    const auto t = driverType(type);
    if (!t)
        return code::BadParameter;
    const bool graph = method == Method::Graph;
    // A type the method does not draw is refused, not drawn the other way.
    if (graph ? !t->graphics : !t->lines)
        return code::NotSupported;
    if (!c.call.b(P::UseReceiptRibbon))
        return code::BadParameter;
    const QString data = c.call.s(P::BarCode);
    const int module = c.call.i(P::BarWidth);
    const int height = c.call.i(P::LineNumber);
    const int alignment = c.call.i(P::BarcodeAlignment);
    const int text = c.call.i(P::PrintBarcodeText);
    if (alignment < 0 || alignment > 2 || text < 0 || text > 3)
        return code::BadParameter;
    QJsonObject parameters{{QStringLiteral("moduleWidth"), module},
                           {QStringLiteral("height"), height},
                           {QStringLiteral("alignment"), alignment}};
    // Only the graphics method names a first line.
    const int first = graph ? c.call.i(P::FirstLineNumber) : 0;
    if (graph)
        parameters.insert(QStringLiteral("firstLine"), first);
    else
        parameters.insert(QStringLiteral("swapBytes"), c.call.b(P::LineSwapBytes));
    // Graphics go through the extended buffer, one line of it wide; dot
    // lines may take the whole print head.
    auto dots = drawn(model::encodeSymbol(t->symbology, data), module, height,
                      graph ? model::ExtendedLineBytes * 8 : printWidth(c));
    if (!dots)
        return code::BadParameter;
    if (graph) {
        if (const int rc = throughGraphicsMemory(c, first, *dots))
            return rc;
    }
    return printSymbol(c, recordOf(method, type, data, *dots, parameters), Hri{text == 2 || text == 3, text == 1 || text == 3});
}

int printBarcodeGraph(Context &c) { return printDriverBarcode(c, Method::Graph); }
int printBarcodeLine(Context &c) { return printDriverBarcode(c, Method::Line); }

// The plain EAN-13 command: twelve digits (the check digit is added) or
// thirteen, drawn in the register's own size with the digits below.
int printEan13(Context &c)
{
    constexpr int Module = 2;
    constexpr int Height = 80;
    const QString data = c.call.s(P::BarCode);
    const auto dots = drawn(model::encodeSymbol(Symbology::Ean13, data), Module, Height, printWidth(c));
    if (!dots)
        return code::BadParameter;
    return printSymbol(c, recordOf(Method::Ean13, 0, data, *dots, QJsonObject{{QStringLiteral("height"), Height}}),
                       Hri{false, true, 1});
}

// The printer's own barcode command. It has no GS1 DataBar and no CODE32
// (codes 11-17 and 20): those are refused as not supported.
std::optional<Symbology> printerType(int code)
{
    switch (code) {
    case 0: return Symbology::UpcA;
    case 1: return Symbology::UpcE;
    case 2: return Symbology::Ean13;
    case 3: return Symbology::Ean8;
    case 4: return Symbology::Code39;
    case 5: return Symbology::Itf;
    case 6: return Symbology::Codabar;
    case 7: return Symbology::Code93;
    case 8: return Symbology::Code128;
    case 10: return Symbology::Pdf417;
    default: return std::nullopt;
    }
}

int printBarcodeUsingPrinter(Context &c)
{
    const int type = c.call.i(P::BarcodeType);
    const auto symbology = printerType(type);
    if (!symbology)
        return (type >= 11 && type <= 17) || type == 20 ? code::NotSupported : code::BadParameter;
    QString data = c.call.s(P::BarCode);
    // UPC-E given longer, in the UPC-A form: the printer takes the number
    // system and the six digits after it.
    if (*symbology == Symbology::UpcE && data.size() > 8)
        data.truncate(7);
    const int module = c.call.i(P::BarWidth);
    const int height = c.call.i(P::LineNumber);
    const int hri = c.call.i(P::HRIPosition);
    const int font = c.call.i(P::FontType);
    if (hri < 0 || hri > 3)
        return code::BadParameter;
    const auto dots = drawn(model::encodeSymbol(*symbology, data), module, height, printWidth(c));
    if (!dots)
        return code::BadParameter;
    const QJsonObject parameters{{QStringLiteral("moduleWidth"), module},
                                 {QStringLiteral("height"), height},
                                 {QStringLiteral("hriPosition"), hri},
                                 {QStringLiteral("hriFont"), font}};
    return printSymbol(c, recordOf(Method::Printer, type, data, *dots, parameters),
                       Hri{hri == 1 || hri == 3, hri == 2 || hri == 3, std::max(1, font)});
}

// --- The 2D block memory: 256 blocks of 64 bytes in the "barcode2d" section.

QByteArray blockOf(const QJsonObject &memory, int number)
{
    return QByteArray::fromBase64(memory.value(QString::number(number)).toString().toLatin1());
}

int loadBlockData(Context &c)
{
    const int number = c.call.i(P::BlockNumber);
    const auto data = c.call.hexBytes(P::BlockDataHex);
    if (c.call.i(P::BlockType) != 0 || number < 0 || number >= BlockCount || !data || data->size() > BlockSize)
        return code::BadParameter;
    QJsonObject memory = c.state.section(BlockSection);
    QJsonObject blocks = memory.value(u"blocks").toObject();
    blocks.insert(QString::number(number), QString::fromLatin1(data->toBase64()));
    memory.insert(QStringLiteral("blocks"), blocks);
    c.state.setSection(BlockSection, memory);
    c.changed();
    return code::Ok;
}

std::optional<Symbology> twoDType(int type)
{
    switch (type) {
    case 0: return Symbology::Pdf417;
    case 1: return Symbology::DataMatrix;
    case 2: return Symbology::Aztec;
    case 3:
    case 131: return Symbology::QrCode;   // 131: a QR code for the alcohol-accounting receipts
    default: return std::nullopt;
    }
}

template <class Data>
int print2D(Context &c, const Data &data)
{
    const int type = c.call.i(P::BarcodeType);
    const auto symbology = twoDType(type);
    const int alignment = c.call.i(P::BarcodeAlignment);
    if (!symbology || alignment < 0 || alignment > 2)
        return code::BadParameter;
    const int p1 = c.call.i(P::BarcodeParameter1);
    const int p3 = c.call.i(P::BarcodeParameter3);
    const int p4 = c.call.i(P::BarcodeParameter4);
    const int p5 = c.call.i(P::BarcodeParameter5);
    model::SymbolOptions options;
    int moduleWidth = std::clamp(p3, 1, 8);
    int moduleHeight = moduleWidth;
    switch (*symbology) {
    case Symbology::Pdf417:
        // Module width and the height of a row's module in dots, error
        // correction 0..8.
        moduleHeight = std::clamp(p4, 1, 8);
        options.eccLevel = std::clamp(p5, 0, 8);
        break;
    case Symbology::QrCode:
        // Error correction 0..3 (L, M, Q, H) on the encoder's 0..8 scale.
        options.eccLevel = std::clamp(p5, 0, 3) * 2 + 1;
        break;
    case Symbology::Aztec:
        // A level below 5 leaves the symbology's usual share of check words.
        if (p5 >= 5)
            options.eccLevel = std::min(p5, 90);
        break;
    default: break;
    }
    auto symbol = model::encodeSymbol(*symbology, data, options);
    if (!symbol)
        return code::BadParameter;
    const auto dots = model::drawSymbol(*symbol, moduleWidth, moduleHeight, printWidth(c));
    if (!dots)
        return code::BadParameter;
    QJsonObject parameters{{QStringLiteral("alignment"), alignment},
                           {QStringLiteral("parameters"), QJsonArray{p1, c.call.i(P::BarcodeParameter2), p3, p4, p5}}};
    // The record keeps the data as text; bytes that are no UTF-8 text as
    // their hexadecimal digits, marked so.
    QString text;
    if constexpr (std::is_same_v<Data, QByteArray>) {
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder.decode(data);
        if (decoder.hasError()) {
            text = QString::fromLatin1(data.toHex(' ').toUpper());
            parameters.insert(QStringLiteral("hex"), true);
        }
    } else {
        text = data;
    }
    return printSymbol(c, recordOf(Method::TwoD, type, text, *dots, parameters), Hri{});
}

int print2DBarcode(Context &c)
{
    const int start = c.call.i(P::BarcodeStartBlockNumber);
    const int length = c.call.i(P::BarcodeDataLength);
    if (start < 0 || start >= BlockCount || length <= 0 || length > (BlockCount - start) * BlockSize)
        return code::BadParameter;
    const QJsonObject blocks = c.state.section(BlockSection).value(u"blocks").toObject();
    QByteArray data;
    for (int n = start; data.size() < length; ++n) {
        QByteArray block = blockOf(blocks, n);
        // A block loaded short (the last one of its data) counts as loaded;
        // the rest of the block was never written: zeros.
        block.resize(BlockSize, '\0');
        data += block;
    }
    data.truncate(length);
    return print2D(c, data);
}

// The data given whole: the BarCode text or the BlockDataHex bytes, the one
// the caller assigned for this call; when neither changed, the source of
// the previous call again.
int loadAndPrint2DBarcode(Context &c)
{
    QJsonObject memory = c.state.section(BlockSection);
    bool fromHex = memory.value(u"lastFromHex").toBool();
    if (c.call.fresh(P::BarCode))
        fromHex = false;
    else if (c.call.fresh(P::BlockDataHex))
        fromHex = true;
    if (fromHex != memory.value(u"lastFromHex").toBool()) {
        memory.insert(QStringLiteral("lastFromHex"), fromHex);
        c.state.setSection(BlockSection, memory);
        c.changed();
    }
    if (!fromHex)
        return print2D(c, c.call.s(P::BarCode));
    const auto bytes = c.call.hexBytes(P::BlockDataHex);
    if (!bytes || bytes->isEmpty())
        return code::BadParameter;
    return print2D(c, *bytes);
}

} // namespace

void addBarcodeHandlers(HandlerTable &t)
{
    t.add(MethodId::PrintBarcodeGraph, printBarcodeGraph);
    t.add(MethodId::PrintBarcodeLine, printBarcodeLine);
    t.add(MethodId::PrintBarCode, printEan13);
    t.add(MethodId::PrintBarcodeUsingPrinter, printBarcodeUsingPrinter);
    t.add(MethodId::LoadBlockData, loadBlockData);
    t.add(MethodId::Print2DBarcode, print2DBarcode);
    t.add(MethodId::LoadAndPrint2DBarcode, loadAndPrint2DBarcode);
}

} // namespace emu
