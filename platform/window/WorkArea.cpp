/*
 * Turns the window manager's flat list of work areas into the free part of one monitor.
 * DesktopWorkArea picks and checks one desktop's values, and WorkAreaOn intersects the result with
 * the monitor, taking an empty optional too, so the two calls chain. Neither keeps state.
 */
#include "platform/window/WorkArea.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sorv::platform::window {

namespace {

std::optional<std::int32_t> Int32Of(long value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    {
        return std::nullopt;
    }
    return std::int32_t(value);
}

} // namespace

std::optional<ClientArea> DesktopWorkArea(std::span<const long> values, std::size_t desktop)
{
    constexpr std::size_t ValuesPerDesktop = 4;
    // The division ignores an incomplete last group: 7 values hold one desktop, so desktop 1 gives
    // none.
    if (desktop >= values.size() / ValuesPerDesktop)
    {
        return std::nullopt;
    }
    const std::span<const long> area = values.subspan(desktop * ValuesPerDesktop, ValuesPerDesktop);
    const std::optional<std::int32_t> x = Int32Of(area[0]);
    const std::optional<std::int32_t> y = Int32Of(area[1]);
    const std::optional<std::int32_t> width = Int32Of(area[2]);
    const std::optional<std::int32_t> height = Int32Of(area[3]);
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0)
    {
        return std::nullopt;
    }
    return ClientArea{*x, *y, *width, *height};
}

ClientArea WorkAreaOn(const ClientArea& monitor, const std::optional<ClientArea>& desktopWorkArea)
{
    if (!desktopWorkArea)
    {
        return monitor;
    }
    // Summed in 64 bits, since a start plus a length can pass the 32-bit range.
    const auto end = [](std::int32_t start, std::int32_t length) { return std::int64_t(start) + length; };
    const std::int32_t left = std::max(monitor.x, desktopWorkArea->x);
    const std::int32_t top = std::max(monitor.y, desktopWorkArea->y);
    const std::int64_t right = std::min(end(monitor.x, monitor.width), end(desktopWorkArea->x, desktopWorkArea->width));
    const std::int64_t bottom =
        std::min(end(monitor.y, monitor.height), end(desktopWorkArea->y, desktopWorkArea->height));
    if (right <= left || bottom <= top)
    {
        return monitor;
    }
    // A monitor at x 1920, 1920 wide, and an area from 0 to 3800 give left 1920 and width 1880.
    // The overlap never exceeds the monitor's size, so the casts fit.
    return {left, top, std::int32_t(right - left), std::int32_t(bottom - top)};
}

} // namespace sorv::platform::window
