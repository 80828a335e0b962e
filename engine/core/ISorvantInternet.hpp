#pragma once
// The internet component: connection state and the browser-launch limit.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantInternet : public ISorvantComponent
{
public:
    // An interface other than loopback is up with an address.
    virtual bool isConnected() = 0;
    // At most one browser launch per second: true (and the second starts
    // anew) when none happened during the last 1000 ms.
    virtual bool allowBrowserLaunch() = 0;
    // Opens the page in the other platform's built-in browser; that browser
    // does not exist here, so this answers false.
    virtual bool launchIE(const String& url) = 0;
};

} // namespace sorv
