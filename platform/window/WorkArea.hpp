#pragma once
// The part of the monitor that the desktop's panels leave free, from what
// the window manager publishes for the whole screen: pure logic.

#include "platform/window/ScreenGeometry.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace sorv::platform::window {

// The work area of one desktop from _NET_WORKAREA's values, four (x, y,
// width, height) for each desktop; none when the values hold no such
// desktop or its area is empty.
std::optional<ClientArea> DesktopWorkArea(std::span<const long> values, std::size_t desktop);

// The desktop's work area cut to the monitor. It spans every monitor, so
// a panel on another one takes nothing here; the whole monitor when there
// is none or it leaves the monitor nothing.
ClientArea WorkAreaOn(const ClientArea& monitor, const std::optional<ClientArea>& desktopWorkArea);

} // namespace sorv::platform::window
