// Feeds arbitrary text to the parser of typed IPv4 addresses: it may not
// crash, and whatever it accepts is four octets that print back the same.
#include "wizard/device/NetParamsPage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto octets = TIPAddressEdit::ParseAddress(text);
    if (!octets)
        return 0;
    for (int o : *octets)
        if (o < 0 || o > 255)
            std::abort();
    if (TIPAddressEdit::ParseAddress(TIPAddressEdit::FormatAddress(*octets)) != octets)
        std::abort();
    return 0;
}
