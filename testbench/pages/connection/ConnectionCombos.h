#pragma once
// The combo boxes the connection pages share: ports "COM1" to
// "COM256" (index + 1 is the number) and the driver's baud rates (the index
// is the driver's BaudRate code).

#include <QStringList>

QStringList ComPortItems();
QStringList BaudRateItems();
