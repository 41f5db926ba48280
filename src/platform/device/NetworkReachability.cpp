// Reachability from the network interfaces.
#include "platform/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Platform {

namespace {
// Tells whether a network is present from the system's interface list, unless g_override supplies
// the answer. Only flags and address families are read; nothing is sent.
NetworkReachability::Source g_override;

bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* at = list; at && !found; at = at->ifa_next) {
        // An entry may have no address, so the null test must come before sa_family is read.
        if (!at->ifa_addr || (at->ifa_flags & IFF_LOOPBACK)) continue;
        const bool up = (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING);
        const int family = at->ifa_addr->sa_family;
        found = up && (family == AF_INET || family == AF_INET6);
    }
    // Frees from the head, which the loop leaves in list by walking with at.
    freeifaddrs(list);
    return found;
}
}  // namespace

Reachability NetworkReachability::Current() {
    if (g_override) return g_override();
    return HasNetworkInterface() ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

void NetworkReachability::SetOverride(Source source) { g_override = std::move(source); }

}  // namespace Platform
