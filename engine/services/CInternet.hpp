#pragma once
// The internet component over the platform's interface list.

#include "engine/core/ISorvantInternet.hpp"
#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

class CInternet : public ISorvantInternet
{
public:
    // Milliseconds of a monotonic clock; tests pass their own.
    using Clock = std::function<uint64()>;

    CInternet();
    explicit CInternet(Clock clock);

    bool isConnected() override;
    bool allowBrowserLaunch() override;
    [[nodiscard]] bool launchIE(const String& url) override;

private:
    Clock m_clock;
    // When the last allowed launch happened; none before the first.
    uint64 m_lastLaunch = 0;
    bool m_launched = false;
};

} // namespace sorv
