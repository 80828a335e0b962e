/*
 * Reports whether a network interface besides loopback exists, and spaces out browser launches by
 * at least a second.
 */
#include "engine/services/CInternet.hpp"

#include "engine/core/Logger.hpp"
#include "platform/system/NetworkState.hpp"

#include <chrono>
#include <utility>

namespace sorv {

namespace {

uint64 SteadyMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

CInternet::CInternet() : CInternet(SteadyMilliseconds)
{
}

CInternet::CInternet(Clock clock) : m_clock(std::move(clock))
{
}

bool CInternet::isConnected()
{
    return platform::HasNonLoopbackInterface();
}

bool CInternet::allowBrowserLaunch()
{
    const uint64 now = m_clock();
    // A refused call leaves m_lastLaunch alone: requests at 5000, 5600 and 6000 give true, false,
    // true. m_launched lets the first one through even while the clock reads under 1000.
    if (m_launched && now - m_lastLaunch < 1000)
    {
        return false;
    }
    m_lastLaunch = now;
    m_launched = true;
    return true;
}

bool CInternet::launchIE(const String&)
{
    Logger::Write(LogLevel::Fail, u"CInternet::launchIE(): このシステムでは利用できません");
    return false;
}

} // namespace sorv
