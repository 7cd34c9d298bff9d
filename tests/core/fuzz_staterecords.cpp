// Feeds arbitrary bytes to the readers of the state file's two records: the
// open receipt's (first byte even) and the fiscal drive's (odd). They may
// not crash or read out of bounds, and what they accept must come back the
// same through the emulator's own writer and reader: a field written in
// one place and read from another shows as a difference.
#include "emulator/FiscalDrive.h"
#include "emulator/model/Receipt.h"

#include <QCborMap>
#include <QCborValue>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Local time without daylight saving: the drive's times are local.
    static const bool utc = qputenv("TZ", "UTC");
    (void)utc;
    const QByteArray record(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        const auto receipt = emu::model::OpenReceipt::fromRecord(record);
        if (!receipt)
            return 0;
        const QByteArray written = receipt->toRecord();
        const auto again = emu::model::OpenReceipt::fromRecord(written);
        if (!again || again->toRecord() != written)
            std::abort();
        return 0;
    }
    const QCborValue value = QCborValue::fromCbor(record);
    if (!value.isMap())
        return 0;
    const emu::FiscalDrive drive = emu::FiscalDrive::fromJson(value.toMap().toJsonObject());
    const QByteArray written = drive.toRecord();
    if (emu::FiscalDrive::fromJson(drive.toJson()).toRecord() != written)
        std::abort();
    return 0;
}
