/*
 * Finds the state file holding the connected register's tape from the driver's connection
 * settings. On connection type 0 it is the emulator file behind the COM port's mapped path. On
 * type 6 it is the built-in emulator's file, when the host is this computer and the file exists.
 * Anything else gives an empty string.
 */
#include "testbench/tape/TapeSource.h"

#include "driver/Driver.h"
#include "driver/PortMap.h"

#include <QFileInfo>
#include <QHostAddress>

QString StateFileOfConnection(const TKassio &driver)
{
    using kassio::PortMap;
    if (driver.ConnectionType == 0) {
        const QString path = PortMap::pathFor(driver.ComNumber);
        return PortMap::isEmulatorPath(path) ? PortMap::emulatorStateFile(path) : QString();
    }
    if (driver.ConnectionType != 6)
        return {};
    // The IP address is used when asked for, or when no computer name is set.
    const QString host = driver.UseIPAddress || driver.ComputerName.isEmpty() ? driver.IPAddress : driver.ComputerName;
    const bool local = host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (!local)
        return {};
    // kassio-emulator serves the built-in emulator's state file by default;
    // a file nobody made yet holds no tape.
    const QString file = PortMap::emulatorStateFile(PortMap::builtInEmulatorPath());
    return QFileInfo::exists(file) ? file : QString();
}

QString TDriverTapeSource::StateFile() const
{
    return StateFileOfConnection(*Driver());
}
