// Feeds arbitrary datagrams to the network search, as if they came on its UDP
// port: parsing may not crash or read out of bounds, and whatever it accepts
// is a usable register address.
#include "wizard/device/TCPDeviceSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto a = ParseAnnouncement(datagram); a && (a->Port < 1 || a->Port > 65535))
        std::abort();
    TTCPDeviceSearch search(0);
    // Twice: the second copy must be recognised as heard already.
    search.DatagramReceived(datagram);
    search.DatagramReceived(datagram);
    if (search.Items().Count() > 1)
        std::abort();
    return 0;
}
