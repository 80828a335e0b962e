#pragma once
// The sound component as on version 2.8 of the voice library, on our mixer
// (platform/audio): the one the program makes.

#include "engine/audio/CXAudio.hpp"

namespace sorv {

struct XAudio28
{
    static constexpr RefillRule Refill = RefillRule::HalfThreshold;
    [[nodiscard]] static bool StartEngine(CXAudio<XAudio28>& sound);
};

using CXAudio28 = CXAudio<XAudio28>;

} // namespace sorv
