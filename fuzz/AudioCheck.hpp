#pragma once
// What every audio decoder promises of any input: an empty Wave, or frames
// at a rate inside the engine's range.

#include "engine/audio/Wave.hpp"

#include <cstdlib>

namespace sorv::fuzz {

inline void CheckWave(const Wave& wave)
{
    if (!wave.isEmpty() && (wave.samplingRate < Wave::MinSamplingRate || wave.samplingRate > Wave::MaxSamplingRate))
    {
        std::abort();
    }
}

} // namespace sorv::fuzz
