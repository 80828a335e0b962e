#pragma once
// Ticks of a MIDI file's time division in microseconds of song time.

#include "engine/core/Types.hpp"

namespace sorv::MidiTiming {

// Microseconds per quarter note until a tempo event says otherwise.
inline constexpr uint32 DefaultTempo = 500000;

// Ticks per quarter note, or with the top bit set an SMPTE rate (the high
// byte negated frames per second, the low byte ticks per frame). 0, and an
// SMPTE rate without ticks, give no time at all.
bool IsPlayable(uint16 division);

// Quarter-note divisions scale by the tempo (microseconds per quarter
// note); SMPTE ticks are 1e6 / (frames per second × ticks per frame)
// microseconds whatever the tempo. 0 for a division that is not playable.
double TicksToMicroseconds(uint32 ticks, uint32 tempo, uint16 division);

} // namespace sorv::MidiTiming
