#pragma once
// The register's graphics memory and how its lines reach the paper.
//
// Two buffers of numbered dot lines: the extended buffer (40-byte lines, 320
// dots) that the line loads and Draw use, and the 512 buffer (64-byte lines,
// 512 dots) of LoadGraphics512 and PrintGraphics512. Both hold lines 0..1199;
// a line never loaded reads as white. Lines are packed the device's way:
// bit i of byte k is dot 8k + i (the leftmost dot of a byte is its least
// significant bit). The tape keeps the first dot in the high bit instead, so
// printing converts (rasterLine()).
//
// The state file keeps each buffer as a section of its own ("graphics" and
// "graphics512"): {"lines": {"<number>": "<base64 of the line>", ...}}, only
// the lines ever loaded, each at its full width.

#include "emulator/model/Tape.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace emu {
struct Context;
struct RegisterState;
} // namespace emu

namespace emu::model {

// Result codes of the graphics commands (the register's own codes).
namespace graphicserror {
inline constexpr int BadParameters = 0x33; // line number out of range, no station, scale 0
inline constexpr int BadLength = 0x7E;     // line data longer than a line, or not whole lines
} // namespace graphicserror

enum class GraphicsBuffer { Extended = 0, Dots512 = 1 };

inline constexpr int GraphicsLineCount = 1200;   // lines 0..1199 in either buffer
inline constexpr int ExtendedLineBytes = 40;
inline constexpr int Buffer512LineBytes = 64;
int lineBytes(GraphicsBuffer buffer);

class GraphicsMemory
{
public:
    // The buffer as the state keeps it; store() writes it back (and marks
    // nothing: the caller calls Context::changed()).
    static GraphicsMemory load(const RegisterState &state, GraphicsBuffer buffer);
    void store(RegisterState &state) const;

    GraphicsBuffer buffer() const { return m_buffer; }

    // Stores data as consecutive lines from line 'first', each 'lineLength'
    // bytes of the data (1..the buffer's line), padded with white to the full
    // line. All or nothing: 0, or BadLength when the data is empty, is not
    // whole lines or a line is too long, or BadParameters when a line falls
    // outside 0..1199.
    int storeLines(int first, const QByteArray &data, int lineLength);
    // One line of lineBytes() bytes; white when it was never loaded or is
    // out of range.
    QByteArray line(int number) const;
    // Lines first..last; empty when the range is out of 0..1199 or reversed.
    std::vector<QByteArray> lines(int first, int last) const;
    static bool validRange(int first, int last);

private:
    GraphicsBuffer m_buffer = GraphicsBuffer::Extended;
    std::vector<QByteArray> m_lines; // GraphicsLineCount entries; empty: never loaded
};

// A device-order line (dot 8k + i in bit i of byte k) in the tape's order
// (first dot in the high bit), cut or padded to 'widthDots'.
QByteArray rasterLine(const QByteArray &deviceLine, int widthDots);
// Each byte's bits in the opposite order: what LineSwapBytes asks for.
QByteArray reverseBitsInBytes(QByteArray bytes);

// How packed lines go to the paper.
struct RasterPrint {
    int widthDots = ExtendedLineBytes * 8;
    int scaleX = 1;
    int scaleY = 1;
    std::vector<Station> stations{Station::Receipt};
    bool delayed = false;   // kept in the print buffer until the next print
};

// Prints device-order lines as one TapeRaster record a station. Returns 0,
// BadParameters for no station, a scale outside 1..255 or a width below 1,
// BadLength for no lines, or the paper-out code (nothing printed).
int printRaster(Context &c, const std::vector<QByteArray> &deviceLines, const RasterPrint &how);

} // namespace emu::model
