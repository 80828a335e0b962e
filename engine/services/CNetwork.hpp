#pragma once
// The network component over the platform's interface list. The host name
// is not used: it resolves to a loopback address on many systems.

#include "engine/core/ISorvantNetwork.hpp"
#include "platform/system/NetworkState.hpp"

#include <functional>

namespace sorv {

class CNetwork : public ISorvantNetwork
{
public:
    // Where the address comes from: the machine's first usable IPv4
    // interface, or a test's own.
    using AddressSource = std::function<std::optional<platform::IPv4Bytes>()>;

    CNetwork();
    explicit CNetwork(AddressSource source);

    // The source is asked on the first call only, whatever it answers.
    const Optional<IPv4Address>& getLocalIPv4() override;

private:
    AddressSource m_source;
    Optional<IPv4Address> m_address;
    bool m_failed = false;
    bool m_resolved = false;
};

} // namespace sorv
