// Feeds arbitrary files to the OFD template reader and the template's values
// to the record: neither may crash, and a refused port leaves the record as it
// was.
#include "wizard/registration/OfdTemplates.h"
#include "wizard/registration/RegDataError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.close();

    TOfdTemplate tmpl;
    try {
        tmpl = ReadOfdTemplate(path);
    } catch (const ERegDataError &) {
        return 0;
    }
    TRegParams params;
    const TRegParams before = params;
    try {
        ApplyOfdTemplate(tmpl, params);
    } catch (const ERegDataError &) {
        if (OfdTemplateOf(params) != OfdTemplateOf(before))
            std::abort();
        return 0;
    }
    OfdTemplateOf(params);
    return 0;
}
