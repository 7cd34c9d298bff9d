/*
 * Chooses and builds the transport for a driver instance from its connection settings: a serial
 * port, the built-in emulator when the port maps to it, or a TCP connection.
 */
#include "driver/Link.h"

#include "driver/BuiltInEmulator.h"
#include "driver/Kassio.h"
#include "driver/PortMap.h"
#include "driver/ResultCodes.h"
#include "driver/SerialLink.h"
#include "driver/TcpLink.h"

namespace kassio {

// On failure it returns null and fills *errorCode and *detail, which must both be non-null; on
// success neither is touched. ProtocolType is checked first, so an unsupported protocol is
// reported even when the connection type is also unsupported.
std::unique_ptr<Link> makeLink(const TKassio &k, int *errorCode, QString *detail)
{
    // Every link speaks the one frame protocol of docs/protocol.md.
    if (k.ProtocolType != 0) {
        *errorCode = rc::BadParameter;
        *detail = QStringLiteral("протокол %1 не поддерживается").arg(k.ProtocolType);
        return nullptr;
    }
    switch (k.ConnectionType) {
    case 0: {
        // ConnectionType 0 is serial: PortMap turns the COM number into a device path, and an
        // empty path means the number is not assigned.
        const QString path = PortMap::pathFor(k.ComNumber);
        if (path.isEmpty()) {
            *errorCode = rc::PortUnavailable;
            *detail = QStringLiteral("порт COM%1 не назначен").arg(k.ComNumber);
            return nullptr;
        }
        if (PortMap::isEmulatorPath(path))
            return builtInEmulator().makeLink(PortMap::emulatorStateFile(path));
        // BaudRate holds a rate code, not a rate; a code that baudRateOfCode does not know is
        // refused.
        const auto baudRate = baudRateOfCode(k.BaudRate);
        if (!baudRate) {
            *errorCode = rc::BadParameter;
            *detail = QStringLiteral("неверный код скорости %1").arg(k.BaudRate);
            return nullptr;
        }
        return std::make_unique<SerialLink>(SerialSettings{path, *baudRate, k.SearchTimeout,
                                                           k.MaxCommandSendCount, k.MaxAnswerReadCount});
    }
    // Type 6 is TCP; a connection timeout of zero or less becomes 5000.
    case 6:
        // The register's network name serves unless the caller asks for the
        // address (or gives no name).
        return std::make_unique<TcpLink>(k.UseIPAddress || k.ComputerName.isEmpty() ? k.IPAddress : k.ComputerName,
                                         k.TCPPort,
                                         k.TCPConnectionTimeout > 0 ? k.TCPConnectionTimeout : 5000);
    // Any other connection type reports ConnectionTypeUnsupported with an empty detail.
    default:
        *errorCode = rc::ConnectionTypeUnsupported;
        *detail = QString();
        return nullptr;
    }
}

} // namespace kassio
