/*
 * Picks a full-screen mode in one pass over the list, keeping a copy of the cheapest match so far.
 */
#include "engine/graphics/DisplayModeChoice.hpp"

#include <cmath>

namespace sorv {

namespace gpu = platform::gpu;

std::optional<gpu::ModeDesc> ChooseDisplayMode(std::span<const gpu::ModeDesc> modes, uint32_t width, uint32_t height)
{
    std::optional<gpu::ModeDesc> best;
    double bestCost = 9999.9;
    for (const gpu::ModeDesc& mode : modes)
    {
        // A zero denominator would make the division below meaningless, so such a mode is never a
        // candidate.
        if (mode.width != width || mode.height != height || mode.refreshRate.denominator == 0)
        {
            continue;
        }
        const double penalty = mode.scaling == gpu::ModeScaling::Stretched     ? 0.0
                               : mode.scaling == gpu::ModeScaling::Unspecified ? 0.0001
                                                                               : 0.0002;
        const double rate = static_cast<double>(mode.refreshRate.numerator) / mode.refreshRate.denominator;
        // 60000/1001 is about 59.94 Hz and costs about 0.06, so the scaling penalty decides only
        // between nearly equal rates.
        const double cost = std::abs(60.0 - rate) + penalty;
        if (cost < bestCost)
        {
            bestCost = cost;
            best = mode;
        }
    }
    return best;
}

} // namespace sorv
