// Feeds arbitrary bytes to the user font reader (LoadFont): it may not
// crash, and a font it accepts has a size within the register's limits.
#include "emulator/model/UserFont.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto font = emu::model::parseUserFont(bytes);
    if (!font)
        return 0;
    if (font->charWidth < 1 || font->charWidth > emu::model::MaxUserFontWidth || font->charHeight < 1
        || font->charHeight > emu::model::MaxUserFontHeight || font->hash.size() != 32)
        std::abort();
    if (emu::model::makeUserFont(font->charWidth, font->charHeight).size() != bytes.size())
        std::abort();
    return 0;
}
