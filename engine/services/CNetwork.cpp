#include "engine/services/CNetwork.hpp"

#include "platform/system/NetworkState.hpp"

namespace sorv {

const Optional<IPv4Address>& CNetwork::getLocalIPv4()
{
    if (!m_resolved && !m_failed)
    {
        if (const auto address = platform::FirstNonLoopbackIPv4())
        {
            m_address = IPv4Address{(*address)[0], (*address)[1], (*address)[2], (*address)[3]};
            m_resolved = true;
        }
        else
        {
            m_failed = true;
        }
    }
    return m_address;
}

} // namespace sorv
