/*
 * Converts MIDI ticks to microseconds, by tempo for quarter-note divisions and by frame rate for
 * SMPTE ones, with unplayable divisions answering 0.
 */
#include "engine/midi/MidiTiming.hpp"

namespace sorv::MidiTiming {

namespace {

constexpr uint16 SmpteBit = 0x8000;

// -29 in the high byte is the 30 drop-frame rate of NTSC video.
double FramesPerSecond(uint16 division)
{
    const int frames = -static_cast<int8>(division >> 8);
    return frames == 29 ? 30000.0 / 1001.0 : static_cast<double>(frames);
}

} // namespace

bool IsPlayable(uint16 division)
{
    if (division & SmpteBit)
    {
        return (division & 0xFF) != 0;
    }
    return division != 0;
}

double TicksToMicroseconds(uint32 ticks, uint32 tempo, uint16 division)
{
    if (!IsPlayable(division))
    {
        return 0.0;
    }
    if (division & SmpteBit)
    {
        // Division 0xE728 is 25 frames of 40 ticks, so one tick lasts 1000 microseconds.
        return static_cast<double>(ticks) * 1e6 / (FramesPerSecond(division) * static_cast<double>(division & 0xFF));
    }
    // 96 ticks at tempo 500000 and division 480 last 100000.
    return static_cast<double>(tempo) * static_cast<double>(ticks) / static_cast<double>(division);
}

} // namespace sorv::MidiTiming
