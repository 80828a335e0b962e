/*
 * Resolves the local IPv4 address on demand and keeps the outcome for the object's life, a failure
 * included, so an interface that comes up later goes unnoticed.
 */
#include "engine/services/CNetwork.hpp"

#include <utility>

namespace sorv {

CNetwork::CNetwork() : CNetwork(platform::FirstNonLoopbackIPv4)
{
}

CNetwork::CNetwork(AddressSource source) : m_source(std::move(source))
{
}

const Optional<IPv4Address>& CNetwork::getLocalIPv4()
{
    if (!m_resolved && !m_failed)
    {
        if (const auto address = m_source())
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
