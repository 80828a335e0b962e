#pragma once
// The network component over the platform's interface list. The host name
// is not used: it resolves to a loopback address on many systems.

#include "engine/core/ISorvantNetwork.hpp"

namespace sorv {

class CNetwork : public ISorvantNetwork
{
public:
    const Optional<IPv4Address>& getLocalIPv4() override;

private:
    Optional<IPv4Address> m_address;
    bool m_failed = false;
    bool m_resolved = false;
};

} // namespace sorv
