#pragma once
// What the machine's network interfaces say about connectivity. The choices
// are pure functions over an interface list (getifaddrs's), so they can be
// tried on a list of one's own.

#include <array>
#include <cstdint>
#include <optional>

struct ifaddrs;

namespace sorv::platform {

using IPv4Bytes = std::array<std::uint8_t, 4>;

// True when an interface of the list other than loopback is up and has an
// IPv4 or IPv6 address.
bool HasUsableInterface(const ifaddrs* list);
// The IPv4 address of the first such interface that has one, in network
// byte order.
std::optional<IPv4Bytes> FirstUsableIPv4(const ifaddrs* list);

// The same over the machine's interfaces; none when they cannot be read.
bool HasNonLoopbackInterface();
std::optional<IPv4Bytes> FirstNonLoopbackIPv4();

} // namespace sorv::platform
