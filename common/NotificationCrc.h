#pragma once
// The check value of a notification of sale of marked goods: CRC-16 with
// polynomial 1021h, initial value FFFFh, most significant bit first, no
// final XOR, over the notification's bytes 1-2 and 5 to the end (bytes 3-4
// hold the value itself, little-endian). The drive computes it when it forms
// a notification and the reader when it confirms one.

#include <QByteArrayView>
#include <QtGlobal>

namespace kassio::marking {

quint16 notificationCrc(QByteArrayView data);

} // namespace kassio::marking
