// Feeds arbitrary data to the register's barcode encoder as a print command
// would: the first byte picks the symbology, the second the module size, the
// rest is the data. It may refuse but not crash, and what it draws must be
// whole dot lines of the width it reports.
#include "emulator/model/Barcode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using emu::model::Symbology;
    if (size < 2)
        return 0;
    const auto symbology = static_cast<Symbology>(data[0] % (static_cast<int>(Symbology::DataMatrix) + 1));
    const int module = data[1] % 9;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    const auto symbol = emu::model::encodeSymbol(symbology, bytes);
    if (!symbol)
        return 0;
    if (symbol->width <= 0 || symbol->height <= 0
        || symbol->modules.size() != static_cast<std::size_t>(symbol->width) * static_cast<std::size_t>(symbol->height))
        std::abort();
    const auto dots = emu::model::drawSymbol(*symbol, module, module, 576);
    if (!dots)
        return 0;
    if (dots->width > 576 || dots->lines.empty())
        std::abort();
    for (const QByteArray &line : dots->lines)
        if (line.size() != (dots->width + 7) / 8)
            std::abort();
    return 0;
}
