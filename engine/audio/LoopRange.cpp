/*
 * Turns loop bounds given in seconds or in unsigned frames into a range inside a wave: both kinds
 * become signed 64-bit frames first and then go through the same clamping, while a request without
 * a loop gives a zeroed StreamLoop.
 */
#include "engine/audio/LoopRange.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

// 2^62: far beyond any wave, and exactly representable as a double.
constexpr double FrameLimit = 4611686018427387904.0;

uint64 ClampSigned(int64 value, uint64 last)
{
    return value < 0 ? 0 : std::min(static_cast<uint64>(value), last);
}

StreamLoop Clamped(int64 begin, int64 end, uint64 count)
{
    StreamLoop resolved{ClampSigned(begin, count == 0 ? 0 : count - 1), ClampSigned(end, count), true};
    // With count 1000, 500..200 becomes 500..1000. LoopRange(true) leaves both ends at 0 and so
    // gets the whole wave here.
    if (resolved.end <= resolved.begin)
    {
        resolved.end = count;
    }
    return resolved;
}

int64 ToSigned(uint64 frame)
{
    // Capped before the cast, since a larger value would turn negative and then clamp to 0.
    return static_cast<int64>(std::min<uint64>(frame, static_cast<uint64>(INT64_MAX)));
}

} // namespace

int64 SecondsToFrames(double seconds, uint32 rate)
{
    const double frames = seconds * rate;
    if (std::isnan(frames))
    {
        return 0;
    }
    return static_cast<int64>(std::clamp(frames, -FrameLimit, FrameLimit));
}

StreamLoop ResolveLoopRange(const LoopRange& range, uint64 count, uint32 rate)
{
    if (!range.loop)
    {
        return {};
    }
    if (range.beginSec.hasValue() && range.endSec.hasValue())
    {
        return Clamped(SecondsToFrames(range.beginSec.value(), rate), SecondsToFrames(range.endSec.value(), rate),
                       count);
    }
    return Clamped(ToSigned(range.beginSample), ToSigned(range.endSample), count);
}

StreamLoop ClampLoop(bool loop, uint64 begin, uint64 end, uint64 count)
{
    if (!loop)
    {
        return {};
    }
    return Clamped(ToSigned(begin), ToSigned(end), count);
}

} // namespace sorv
