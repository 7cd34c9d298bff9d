/*
 * Computes the table-driven reflected CRC-32; the 256-entry table is built at compile time.
 */
#include "driver/Crc32.h"

#include <array>

namespace kassio {
namespace {

// Each entry is one byte value shifted through eight steps, folding in the polynomial whenever the
// low bit is set.
constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> Table = makeTable();

} // namespace

quint32 crc32(QByteArrayView data, quint32 crc)
{
    // Complementing on entry undoes the final complement of a previous result, which is how crc
    // carries over pieces.
    crc = ~crc;
    for (const char ch : data)
        crc = Table[(crc ^ static_cast<quint8>(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace kassio
