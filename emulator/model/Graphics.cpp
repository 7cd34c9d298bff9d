/*
 * Holds one graphics buffer as 1200 optional lines, loaded from and stored back to its own section
 * of the register state, and turns device-order lines into tape rasters. A command loads the
 * buffer with load(), changes it with storeLines(), then calls store(). Printing reads lines(),
 * converts each line with rasterLine() inside printRaster(), and either prints at once or queues
 * the records in the print buffer.
 */
#include "emulator/model/Graphics.h"

#include "emulator/EmulatedRegister.h"
#include "emulator/RegisterState.h"

#include <QJsonObject>

namespace emu::model {
namespace {

QString sectionName(GraphicsBuffer b)
{
    return b == GraphicsBuffer::Dots512 ? QStringLiteral("graphics512") : QStringLiteral("graphics");
}

const QString LinesKey = QStringLiteral("lines");

bool inRange(int line) { return line >= 0 && line < GraphicsLineCount; }

// Reverses the bit order in three swaps (nibbles, then bit pairs, then single bits), e.g. 0x01
// becomes 0x10, then 0x40, then 0x80.
unsigned char reversed(unsigned char b)
{
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

} // namespace

int lineBytes(GraphicsBuffer buffer)
{
    return buffer == GraphicsBuffer::Dots512 ? Buffer512LineBytes : ExtendedLineBytes;
}

GraphicsMemory GraphicsMemory::load(const RegisterState &state, GraphicsBuffer buffer)
{
    GraphicsMemory m;
    m.m_buffer = buffer;
    // Every slot starts empty, which line() reads as white.
    m.m_lines.resize(GraphicsLineCount);
    const QJsonObject lines = state.section(sectionName(buffer)).value(LinesKey).toObject();
    const int width = lineBytes(buffer);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        bool ok = false;
        const int number = it.key().toInt(&ok);
        // Keys that are not numbers, or that fall outside 0..1199, are ignored.
        if (!ok || !inRange(number))
            continue;
        QByteArray line = QByteArray::fromBase64(it.value().toString().toLatin1());
        line.resize(width, '\0'); // a file written by hand keeps its lines' width
        m.m_lines[static_cast<std::size_t>(number)] = line;
    }
    return m;
}

void GraphicsMemory::store(RegisterState &state) const
{
    QJsonObject lines;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (!m_lines[i].isEmpty())
            lines.insert(QString::number(i), QString::fromLatin1(m_lines[i].toBase64()));
    // The section is read first so that keys other than the lines survive the write.
    QJsonObject section = state.section(sectionName(m_buffer));
    section.insert(LinesKey, lines);
    state.setSection(sectionName(m_buffer), section);
}

int GraphicsMemory::storeLines(int first, const QByteArray &data, int lineLength)
{
    const int width = lineBytes(m_buffer);
    // Every check runs before any line is written, so a refused call changes nothing.
    if (data.isEmpty() || lineLength < 1 || lineLength > width || data.size() % lineLength != 0)
        return graphicserror::BadLength;
    const qsizetype count = data.size() / lineLength;
    if (!inRange(first) || count > GraphicsLineCount - first)
        return graphicserror::BadParameters;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray line = data.mid(i * lineLength, lineLength);
        // Short lines are padded with zero bytes, which print white.
        line.resize(width, '\0');
        m_lines[static_cast<std::size_t>(first + i)] = line;
    }
    return 0;
}

QByteArray GraphicsMemory::line(int number) const
{
    if (inRange(number) && !m_lines[static_cast<std::size_t>(number)].isEmpty())
        return m_lines[static_cast<std::size_t>(number)];
    return QByteArray(lineBytes(m_buffer), '\0');
}

bool GraphicsMemory::validRange(int first, int last)
{
    return inRange(first) && inRange(last) && first <= last;
}

std::vector<QByteArray> GraphicsMemory::lines(int first, int last) const
{
    std::vector<QByteArray> out;
    if (!validRange(first, last))
        return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (int n = first; n <= last; ++n)
        out.push_back(line(n));
    return out;
}

QByteArray rasterLine(const QByteArray &deviceLine, int widthDots)
{
    // The number of whole bytes needed for the width, rounding up; a negative width gives none.
    const qsizetype bytes = (qMax(0, widthDots) + 7) / 8;
    QByteArray out = reverseBitsInBytes(deviceLine.left(bytes));
    // Padding covers a device line shorter than the width. E.g. width 20 needs 3 bytes, leaving 4
    // spare bits in the last byte, which is masked with 0xF0 because the tape keeps the first dots
    // in the high bits.
    out.resize(bytes, '\0');
    // Dots past the width within the last byte stay white.
    if (const int spare = static_cast<int>(bytes * 8 - widthDots); spare > 0 && bytes > 0)
        out[bytes - 1] = static_cast<char>(static_cast<unsigned char>(out[bytes - 1]) & (0xFF << spare) & 0xFF);
    return out;
}

QByteArray reverseBitsInBytes(QByteArray bytes)
{
    for (char &b : bytes)
        b = static_cast<char>(reversed(static_cast<unsigned char>(b)));
    return bytes;
}

int printRaster(Context &c, const std::vector<QByteArray> &deviceLines, const RasterPrint &how)
{
    const auto scaleOk = [](int s) { return s >= 1 && s <= 255; };
    if (how.stations.empty() || how.widthDots < 1 || !scaleOk(how.scaleX) || !scaleOk(how.scaleY))
        return graphicserror::BadParameters;
    if (deviceLines.empty())
        return graphicserror::BadLength;
    // Paper out is checked before anything is flushed or queued.
    if (c.state.paperOut)
        return code::NoReceiptPaper;

    // Lines are converted once and shared by every station's record.
    std::vector<QByteArray> lines;
    lines.reserve(deviceLines.size());
    for (const QByteArray &l : deviceLines)
        lines.push_back(rasterLine(l, how.widthDots));
    // What was held back goes to the paper first, so the picture lands after it.
    if (!how.delayed && !c.flushPrintBuffer())
        return code::NoReceiptPaper;
    // Each station gets its own record. Delayed records are appended to the print buffer;
    // otherwise the loop returns at the first print that fails.
    for (Station s : how.stations) {
        const TapeRaster raster{s, how.widthDots, how.scaleX, how.scaleY, lines};
        if (how.delayed)
            c.store.appendPrintBuffer(QString(), toLine(raster), false);
        else if (!c.print(raster))
            return code::NoReceiptPaper;
    }
    return 0;
}

} // namespace emu::model
