// Feeds arbitrary files to the reader of the X5 customer's registration data:
// it may not crash or read out of bounds, and a file it refuses leaves the
// record as it was.
#include "wizard/registration/RegDataError.h"
#include "wizard/registration/X5Files.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reg.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    TRegParams params;
    params.User = QStringLiteral("до чтения");
    try {
        ReadX5RegParams(path, params);
    } catch (const ERegDataError &) {
        if (params.User != QStringLiteral("до чтения"))
            std::abort();
    }
    return 0;
}
