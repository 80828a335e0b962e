#pragma once
// The notes a MIDI sequence sounds, one list per channel.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <array>

namespace sorv {

struct MidiNote
{
    int32 note = 0;     // 0..127
    int32 start = 0;    // milliseconds from the beginning of the song
    int32 duration = 0; // milliseconds

    friend bool operator==(const MidiNote&, const MidiNote&) = default;
};

inline constexpr int MidiChannels = 16;

// Each sorted by start, then by note number.
using MidiNoteLists = std::array<Array<MidiNote>, MidiChannels>;

} // namespace sorv
