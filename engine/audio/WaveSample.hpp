#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// One stereo frame; full scale is -32768..32767.
struct WaveSample
{
    int16 left = 0;
    int16 right = 0;

    friend bool operator==(const WaveSample&, const WaveSample&) = default;
};
static_assert(sizeof(WaveSample) == 4);

} // namespace sorv
