/*
 * Picks the output and the mode for a display-mode switch, and the screen size to hold while it
 * happens. The functions keep no state and answer with an index, a mode id or a size.
 */
#include "platform/window/DisplayModeChoice.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::platform::window {

std::optional<std::size_t> ChooseDisplayOutput(std::span<const DisplayOutput> outputs)
{
    for (std::size_t i = 0; i < outputs.size(); ++i)
    {
        if (outputs[i].primary && outputs[i].connected && outputs[i].hasCrtc)
        {
            return i;
        }
    }
    // Reached only when no primary output is both connected and driven by a CRTC.
    for (std::size_t i = 0; i < outputs.size(); ++i)
    {
        if (outputs[i].connected && outputs[i].hasCrtc)
        {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ChooseDisplayMode(std::span<const DisplayMode> outputModes, std::int32_t width,
                                               std::int32_t height, double currentRefreshHz)
{
    std::optional<std::uint64_t> chosen;
    double nearest = 0.0;
    for (const DisplayMode& mode : outputModes)
    {
        if (mode.width != width || mode.height != height)
        {
            continue;
        }
        const double distance = std::abs(mode.refreshHz - currentRefreshHz);
        // The first match must be taken through !chosen, since no distance is below the initial 0.
        // With 50 and 70 Hz around a current 60, both are 10 away and the earlier stays.
        if (!chosen || distance < nearest)
        {
            chosen = mode.id;
            nearest = distance;
        }
    }
    return chosen;
}

ScreenSize ScreenBeforeCrtcChange(ScreenSize current, ScreenSize final)
{
    return {std::max(current.width, final.width), std::max(current.height, final.height)};
}

} // namespace sorv::platform::window
