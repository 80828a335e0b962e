#pragma once
// The network component: the machine's local IPv4 address.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Types.hpp"

#include <array>

namespace sorv {

using IPv4Address = std::array<uint8, 4>;

class ISorvantNetwork : public ISorvantComponent
{
public:
    // Asked once, on the first call; absent when no interface has one.
    virtual const Optional<IPv4Address>& getLocalIPv4() = 0;
};

} // namespace sorv
