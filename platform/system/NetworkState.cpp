/*
 * Judges from a getifaddrs list whether an interface can carry traffic and which IPv4 address
 * comes first. Both choices walk the linked list in its own order and put each entry through the
 * same test. The two functions without parameters fetch the live list through WithInterfaces,
 * which frees it before returning, so a choice must hand back a value and never a pointer into the
 * list.
 */
#include "platform/system/NetworkState.hpp"

#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace sorv::platform {

namespace {

// An entry can come without an address, so the null test has to stand before sa_family is read.
bool IsUsable(const ifaddrs& entry)
{
    return entry.ifa_addr != nullptr && (entry.ifa_flags & IFF_UP) != 0 && (entry.ifa_flags & IFF_LOOPBACK) == 0 &&
           (entry.ifa_addr->sa_family == AF_INET || entry.ifa_addr->sa_family == AF_INET6);
}

// The machine's interface list, freed at the end of the call.
template <class Choose> auto WithInterfaces(Choose choose) -> decltype(choose(nullptr))
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        // A failed read becomes the empty value of the result type: false for the bool, nullopt
        // for the address.
        return {};
    }
    auto chosen = choose(list);
    freeifaddrs(list);
    return chosen;
}

} // namespace

bool HasUsableInterface(const ifaddrs* list)
{
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (IsUsable(*entry))
        {
            return true;
        }
    }
    return false;
}

std::optional<IPv4Bytes> FirstUsableIPv4(const ifaddrs* list)
{
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (IsUsable(*entry) && entry->ifa_addr->sa_family == AF_INET)
        {
            IPv4Bytes address{};
            const auto* inet = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::memcpy(address.data(), &inet->sin_addr.s_addr, address.size());
            return address;
        }
    }
    return std::nullopt;
}

bool HasNonLoopbackInterface()
{
    return WithInterfaces([](const ifaddrs* list) { return HasUsableInterface(list); });
}

std::optional<IPv4Bytes> FirstNonLoopbackIPv4()
{
    return WithInterfaces([](const ifaddrs* list) { return FirstUsableIPv4(list); });
}

} // namespace sorv::platform
