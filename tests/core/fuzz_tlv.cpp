// Feeds arbitrary bytes to the TLV decoder: it may not crash, hang or read out
// of bounds, and whatever it accepts must encode back to the same bytes.
#include "common/Tlv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto items = kassio::tlv::decode(bytes);
    if (!items)
        return 0;
    kassio::tlv::renderLines(*items, true);
    for (const kassio::tlv::Tlv &t : *items) {
        t.toUInt();
        t.toDouble();
        t.toTime();
    }
    if (kassio::tlv::encode(*items) != bytes)
        std::abort();
    return 0;
}
