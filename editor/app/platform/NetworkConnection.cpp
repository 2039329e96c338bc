/*
 * Walks the system's list of interface addresses and stops at the first entry that could lead off
 * this computer; nothing is sent.
 */
#include "app/platform/NetworkConnection.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace kem::app
{
bool hasNetworkConnection()
{
    ifaddrs* interfaces = nullptr;
    // Without the list we cannot tell: trying costs one failed request.
    if (::getifaddrs(&interfaces) != 0)
        return true;
    bool connected = false;
    for (const ifaddrs* entry = interfaces; entry && !connected; entry = entry->ifa_next)
    {
        // IFF_UP only says the interface was enabled; IFF_RUNNING also drops one without a link,
        // such as an unplugged cable.
        const bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr can be null, so it is tested before its family is read.
        const bool hasAddress =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        connected = up && !loopback && hasAddress;
    }
    ::freeifaddrs(interfaces);
    return connected;
}
} // namespace kem::app
