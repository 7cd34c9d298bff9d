// Feeds arbitrary bytes to the conversion helpers that take what a user types
// or a register sends (hexadecimal text, little-endian integers, code pages):
// none may crash or read out of bounds, and hex text must read back whole.
#include "driver/Helpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    HexToStr(text);
    HexToBytes(text);
    // What the helpers write, they read back.
    if (HexToStr(StrToHex(bytes)) != bytes || HexToStr(StrToHex(bytes, true)) != bytes)
        std::abort();

    // Offsets and counts taken from the input, in and out of range.
    const int offset = size > 0 ? static_cast<std::int8_t>(data[0]) : 1;
    const int count = size > 1 ? static_cast<std::int8_t>(data[1]) : 4;
    BinToInt(bytes, offset, count);
    IntToBin(BinToInt(bytes, 1, 8), count);

    if (Str866To1251(bytes).size() != bytes.size())
        std::abort();
    ToCodePage1251(text);
    if (FromCodePage1251(bytes).size() != bytes.size())
        std::abort();
    AddLeadingZeros(text, count);
    if (size > 0)
        DecodeTCPPort(data[0]);
    return 0;
}
