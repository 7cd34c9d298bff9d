// Graphics: loading dot lines into the graphics memory (one line, blocks
// bounded by the command length, all at once, the 512 buffer), printing its
// lines, and printing one dot line repeated.
#include "emulator/EmulatedRegister.h"
#include "emulator/model/Graphics.h"

#include <QJsonObject>

#include <optional>

namespace emu {
namespace {

using namespace model;

// Bytes each load command spends on its own fields: what is left of the
// maximum command length (model parameter 53) carries line data.
constexpr int ExtendedCommandFields = 10;
constexpr int Buffer512CommandFields = 12;

int intParam(const Context &c, int number, int fallback)
{
    const ModelParamDef *p = c.param(number);
    return p ? p->value.toInt() : fallback;
}

// Line data travels as text, one character a byte (Latin-1). A character
// past U+00FF is no byte: the call is refused rather than the data guessed.
bool lineDataBytes(Context &c, P id, QByteArray &out)
{
    const QString text = c.call.s(id);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() > 0xFF) {
            c.description = QStringLiteral("LineData: символ U+%1 в позиции %2 не является байтом")
                                .arg(QString::number(text[i].unicode(), 16).toUpper().rightJustified(4, u'0'))
                                .arg(i + 1);
            return false;
        }
    }
    out = text.toLatin1();
    return true;
}

GraphicsMemory extended(const Context &c) { return GraphicsMemory::load(c.state, GraphicsBuffer::Extended); }

int store(Context &c, GraphicsMemory &memory, int first, const QByteArray &data, int lineLength)
{
    const int rc = memory.storeLines(first, data, lineLength);
    if (rc == 0) {
        memory.store(c.state);
        c.changed();
    }
    return rc;
}

// One line of at most 40 bytes; a shorter one is white to the right.
int loadLineData(Context &c)
{
    QByteArray data;
    if (!lineDataBytes(c, P::LineData, data))
        return graphicserror::BadParameters;
    if (data.size() > ExtendedLineBytes)
        return graphicserror::BadLength;
    GraphicsMemory memory = extended(c);
    return store(c, memory, c.call.i(P::LineNumber), data, static_cast<int>(data.size()));
}

// Whole 40-byte lines from LineNumber on; more than one line only on a
// register that loads graphics in blocks (parameter 51), and no more than a
// command holds.
int loadLines(Context &c, bool boundedByCommand)
{
    QByteArray data;
    if (!lineDataBytes(c, P::LineData, data))
        return graphicserror::BadParameters;
    GraphicsMemory memory = extended(c);
    if (data.size() <= ExtendedLineBytes)
        return store(c, memory, c.call.i(P::LineNumber), data, static_cast<int>(data.size()));
    if (boundedByCommand) {
        const ModelParamDef *blocks = c.param(51);
        if (!blocks || !blocks->value.toBool())
            return graphicserror::BadLength;
        if (data.size() > intParam(c, 53, 0) - ExtendedCommandFields)
            return graphicserror::BadLength;
    }
    return store(c, memory, c.call.i(P::LineNumber), data, ExtendedLineBytes);
}

int loadLineDataEx(Context &c) { return loadLines(c, true); }
int wideLoadLineData(Context &c) { return loadLines(c, false); }

std::optional<GraphicsBuffer> bufferOf(int type)
{
    if (type == 0)
        return GraphicsBuffer::Extended;
    if (type == 1)
        return GraphicsBuffer::Dots512;
    return std::nullopt;
}

// LineNumber lines of LineLength bytes each from FirstLineNumber on, into
// the buffer GraphBufferType names.
int loadGraphics512(Context &c)
{
    const auto buffer = bufferOf(c.call.i(P::GraphBufferType));
    if (!buffer)
        return graphicserror::BadParameters;
    QByteArray data;
    if (!lineDataBytes(c, P::LineData, data))
        return graphicserror::BadParameters;
    const int length = c.call.i(P::LineLength);
    const int rows = c.call.i(P::LineNumber);
    if (length < 1 || length > model::lineBytes(*buffer) || rows < 1 || data.size() != qint64(rows) * length
        || data.size() > intParam(c, 53, 0) - Buffer512CommandFields)
        return graphicserror::BadLength;
    GraphicsMemory memory = GraphicsMemory::load(c.state, *buffer);
    return store(c, memory, c.call.i(P::FirstLineNumber), data, length);
}

struct DrawOptions {
    GraphicsBuffer buffer = GraphicsBuffer::Extended;
    bool flags = false;  // stations and delayed print from the call
    bool scaled = false;
};

int draw(Context &c, DrawOptions o)
{
    const int first = c.call.i(P::FirstLineNumber);
    const int last = c.call.i(P::LastLineNumber);
    if (!GraphicsMemory::validRange(first, last))
        return graphicserror::BadParameters;
    RasterPrint how;
    how.widthDots = model::lineBytes(o.buffer) * 8;
    if (o.flags) {
        how.stations = c.requestedStations();
        how.delayed = c.call.b(P::DelayedPrint);
    }
    if (o.scaled) {
        how.scaleX = c.call.i(P::HorizScale);
        how.scaleY = c.call.i(P::VertScale);
    }
    return printRaster(c, GraphicsMemory::load(c.state, o.buffer).lines(first, last), how);
}

int drawPlain(Context &c) { return draw(c, {}); }
int drawEx(Context &c) { return draw(c, {GraphicsBuffer::Extended, true, false}); }
int drawScale(Context &c) { return draw(c, {GraphicsBuffer::Extended, true, true}); }

int printGraphics512(Context &c)
{
    const auto buffer = bufferOf(c.call.i(P::GraphBufferType));
    if (!buffer)
        return graphicserror::BadParameters;
    return draw(c, {*buffer, true, true});
}

// Which of LineData and LineDataHex PrintLine takes: the one assigned since
// the last call; when neither or both were, the one taken last time (both
// at first: the hex text when it holds something).
QString printLineSource(Context &c)
{
    const bool hexFresh = c.call.fresh(P::LineDataHex);
    const bool dataFresh = c.call.fresh(P::LineData);
    QJsonObject section = c.state.section(QStringLiteral("graphics"));
    QString source = section.value(u"printLineSource").toString();
    if (hexFresh != dataFresh)
        source = hexFresh ? QStringLiteral("hex") : QStringLiteral("data");
    else if (source.isEmpty() || hexFresh)
        source = c.call.s(P::LineDataHex).trimmed().isEmpty() ? QStringLiteral("data") : QStringLiteral("hex");
    if (section.value(u"printLineSource").toString() != source) {
        section.insert(QStringLiteral("printLineSource"), source);
        c.state.setSection(QStringLiteral("graphics"), section);
        c.changed();
    }
    return source;
}

// One dot line (at most the printable width, parameter 55), printed
// LineNumber times (1..65535). LineSwapBytes turns each byte's bits around:
// the data then has its first dot in the high bit.
int printLine(Context &c)
{
    QByteArray line;
    if (printLineSource(c) == u"hex") {
        const auto bytes = c.call.hexBytes(P::LineDataHex);
        if (!bytes) {
            c.description = QStringLiteral("LineDataHex: не шестнадцатеричный текст");
            return graphicserror::BadParameters;
        }
        line = *bytes;
    } else if (!lineDataBytes(c, P::LineData, line)) {
        return graphicserror::BadParameters;
    }
    const int maxBytes = intParam(c, 55, 0);
    if (line.isEmpty() || (maxBytes > 0 && line.size() > maxBytes))
        return graphicserror::BadLength;
    const int count = c.call.i(P::LineNumber);
    if (count < 1 || count > 65535)
        return graphicserror::BadParameters;
    if (c.call.b(P::LineSwapBytes))
        line = reverseBitsInBytes(line);
    RasterPrint how;
    how.widthDots = static_cast<int>(line.size()) * 8;
    how.stations = c.requestedStations();
    how.delayed = c.call.b(P::DelayedPrint);
    // One line drawn 'count' times: the repeat is the record's vertical scale.
    how.scaleY = 1;
    const std::vector<QByteArray> lines{line};
    if (count <= 255) {
        how.scaleY = count;
        return printRaster(c, lines, how);
    }
    for (int left = count; left > 0; left -= 255) {
        how.scaleY = std::min(left, 255);
        if (const int rc = printRaster(c, lines, how))
            return rc;
    }
    return code::Ok;
}

} // namespace

void addGraphicsHandlers(HandlerTable &t)
{
    t.add(MethodId::LoadLineData, loadLineData);
    t.add(MethodId::LoadLineDataEx, loadLineDataEx);
    t.add(MethodId::WideLoadLineData, wideLoadLineData);
    t.add(MethodId::LoadGraphics512, loadGraphics512);
    t.add(MethodId::Draw, drawPlain);
    t.add(MethodId::DrawEx, drawEx);
    t.add(MethodId::DrawScale, drawScale);
    t.add(MethodId::PrintGraphics512, printGraphics512);
    t.add(MethodId::PrintLine, printLine);
}

} // namespace emu
