// The interface choice over lists of our own making: only an interface that
// is up, not loopback and has an address counts, and the address is the
// first IPv4 one, in network byte order.
#include "platform/system/NetworkState.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <optional>
#include <vector>

using namespace sorv::platform;

namespace {

// Interfaces described one by one, linked into a list by head(); copies
// are safe, as the list is built anew from the descriptions.
class InterfaceList
{
public:
    InterfaceList& ipv4(const char* address, unsigned flags = IFF_UP)
    {
        sockaddr_storage storage{};
        auto& inet = reinterpret_cast<sockaddr_in&>(storage);
        inet.sin_family = AF_INET;
        EXPECT_EQ(inet_pton(AF_INET, address, &inet.sin_addr), 1);
        m_interfaces.push_back({storage, true, flags});
        return *this;
    }
    InterfaceList& ipv6(unsigned flags = IFF_UP)
    {
        sockaddr_storage storage{};
        auto& inet6 = reinterpret_cast<sockaddr_in6&>(storage);
        inet6.sin6_family = AF_INET6;
        inet6.sin6_addr.s6_addr[15] = 2;
        m_interfaces.push_back({storage, true, flags});
        return *this;
    }
    InterfaceList& noAddress(unsigned flags = IFF_UP)
    {
        m_interfaces.push_back({sockaddr_storage{}, false, flags});
        return *this;
    }

    const ifaddrs* head()
    {
        m_entries.assign(m_interfaces.size(), ifaddrs{});
        for (std::size_t i = 0; i < m_interfaces.size(); ++i)
        {
            Interface& interface = m_interfaces[i];
            m_entries[i].ifa_addr = interface.addressed ? reinterpret_cast<sockaddr*>(&interface.address) : nullptr;
            m_entries[i].ifa_flags = interface.flags;
            m_entries[i].ifa_next = i + 1 < m_entries.size() ? &m_entries[i + 1] : nullptr;
        }
        return m_entries.empty() ? nullptr : m_entries.data();
    }

private:
    struct Interface
    {
        sockaddr_storage address;
        bool addressed;
        unsigned flags;
    };
    std::vector<Interface> m_interfaces;
    std::vector<ifaddrs> m_entries;
};

TEST(NetworkState, OnlyAnInterfaceThatIsUpNotLoopbackAndAddressedCounts)
{
    struct Case
    {
        const char* what;
        InterfaceList list;
        bool usable;
        std::optional<IPv4Bytes> address;
    };
    Case cases[] = {
        {"no interfaces", InterfaceList(), false, std::nullopt},
        {"loopback only", InterfaceList().ipv4("127.0.0.1", IFF_UP | IFF_LOOPBACK).ipv6(IFF_UP | IFF_LOOPBACK), false,
         std::nullopt},
        {"down", InterfaceList().ipv4("192.168.1.20", 0), false, std::nullopt},
        {"null address", InterfaceList().noAddress(), false, std::nullopt},
        {"IPv6 only", InterfaceList().ipv6(), true, std::nullopt},
        {"two usable",
         InterfaceList().ipv4("127.0.0.1", IFF_UP | IFF_LOOPBACK).ipv6().ipv4("10.1.2.3").ipv4("192.168.1.20"), true,
         IPv4Bytes{10, 1, 2, 3}},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(HasUsableInterface(c.list.head()), c.usable) << c.what;
        EXPECT_EQ(FirstUsableIPv4(c.list.head()), c.address) << c.what;
    }
}

} // namespace
