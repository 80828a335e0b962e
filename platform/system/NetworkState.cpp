#include "platform/system/NetworkState.hpp"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace sorv::platform {

namespace {

bool IsUsable(const ifaddrs& entry)
{
    return entry.ifa_addr != nullptr && (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_LOOPBACK) == 0 &&
           (entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6);
}

// Walks the interface list once, handing each usable entry to `visit`
// until it returns true.
template <class Visit> bool AnyUsableInterface(Visit visit)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return false;
    }
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
    {
        found = IsUsable(*entry) && visit(*entry);
    }
    freeifaddrs(list);
    return found;
}

} // namespace

bool HasNonLoopbackInterface()
{
    return AnyUsableInterface([](const ifaddrs&) { return true; });
}

std::optional<std::array<std::uint8_t, 4>> FirstNonLoopbackIPv4()
{
    std::array<std::uint8_t, 4> address{};
    const bool found = AnyUsableInterface(
        [&](const ifaddrs& entry)
        {
            if (entry.ifa_addr->sa_family != AF_INET)
            {
                return false;
            }
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry.ifa_addr);
            std::memcpy(address.data(), &inet->sin_addr.s_addr, 4);
            return true;
        });
    if (!found)
    {
        return std::nullopt;
    }
    return address;
}

} // namespace sorv::platform
