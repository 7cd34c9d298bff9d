/*
 * Computes the notification's CRC-16 bit by bit, most significant bit first, leaving out the two
 * bytes at zero-based offsets 2 and 3 that will hold the result.
 */
#include "common/NotificationCrc.h"

namespace kassio::marking {

quint16 notificationCrc(QByteArrayView data)
{
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (i == 2 || i == 3)
            continue;
        crc ^= static_cast<quint16>(static_cast<quint8>(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

} // namespace kassio::marking
