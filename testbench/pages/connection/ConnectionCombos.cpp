/*
 * Builds the item lists for the connection combo boxes: 256 COM port names, and ten baud rates
 * whose index is the driver's BaudRate code.
 */
#include "testbench/pages/connection/ConnectionCombos.h"

QStringList ComPortItems()
{
    QStringList items;
    for (int i = 1; i <= 256; ++i)
        items << QStringLiteral("COM%1").arg(i);
    return items;
}

QStringList BaudRateItems()
{
    return {QStringLiteral("2400"),  QStringLiteral("4800"),   QStringLiteral("9600"),   QStringLiteral("19200"),
            QStringLiteral("38400"), QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("230400"),
            QStringLiteral("460800"), QStringLiteral("921600")};
}
