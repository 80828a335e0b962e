#pragma once
// What the machine's network interfaces say about connectivity.

#include <array>
#include <cstdint>
#include <optional>

namespace sorv::platform {

// True when an interface other than loopback is up and has an address.
bool HasNonLoopbackInterface();

// The IPv4 address of the first such interface, in network byte order.
std::optional<std::array<std::uint8_t, 4>> FirstNonLoopbackIPv4();

} // namespace sorv::platform
