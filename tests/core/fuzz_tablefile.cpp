// Feeds arbitrary bytes to the table file reader (ImportTables): it may not
// crash or hang, and every line it accepts writes back to a line that reads
// the same.
#include "driver/TableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const kassio::TableFile file = kassio::parseTableFile(bytes);
    if (file.badLine)
        return 0;
    QByteArray again = kassio::TableFileHeader;
    for (const kassio::TableFileEntry &e : file.entries)
        again += '\n' + kassio::tableFileLine(e.table, e.row, e.field, e.value, e.quoted).toUtf8();
    const kassio::TableFile reread = kassio::parseTableFile(again);
    if (reread.badLine || reread.entries.size() != file.entries.size())
        std::abort();
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const auto &a = file.entries[i];
        const auto &b = reread.entries[i];
        if (a.table != b.table || a.row != b.row || a.field != b.field || a.value != b.value || a.quoted != b.quoted)
            std::abort();
    }
    return 0;
}
