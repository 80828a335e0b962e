#pragma once
// The loop of a sound: as given when it is created (frames or seconds), and
// the rules that turn it, or a later change, into the frames a stream loops.

#include "engine/core/Optional.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct LoopRange
{
    LoopRange() = default;
    // false: no loop; true: the whole wave.
    LoopRange(bool loopWhole) : loop(loopWhole) {}

    uint64 beginSample = 0;
    // The loop plays up to the frame before it.
    uint64 endSample = 0;
    Optional<double> beginSec;
    Optional<double> endSec;
    bool loop = false;
};

// The frames a stream loops: begin..end − 1.
struct StreamLoop
{
    uint64 begin = 0;
    uint64 end = 0;
    bool loop = false;

    friend bool operator==(const StreamLoop&, const StreamLoop&) = default;
};

// seconds × rate truncated toward zero; NaN gives 0 and values beyond the
// signed 64-bit range saturate, so no conversion is undefined.
int64 SecondsToFrames(double seconds, uint32 rate);

// The loop of a new sound of count frames. Seconds are used only when both
// are given; begin is clamped into 0..count − 1 and end into 0..count (as a
// later SetLoop does); an end at or before begin loops to the wave's end.
StreamLoop ResolveLoopRange(const LoopRange& range, uint64 count, uint32 rate);

// A loop set on an existing sound: no loop gives zeros; begin is clamped
// into 0..count − 1, an end at or before begin becomes count, and a larger
// one at most count.
StreamLoop ClampLoop(bool loop, uint64 begin, uint64 end, uint64 count);

} // namespace sorv
