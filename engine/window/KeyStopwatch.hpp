#pragma once
// A millisecond stopwatch per key or button, and the rule that times a
// press from the state of one input in two consecutive polls.

#include "engine/core/Types.hpp"

namespace sorv {

struct KeyStopwatch
{
    int32 startMs = 0;
    int32 elapsedMs = 0;
    bool running = false;
    bool paused = true;
};

// One poll of an input that was down or up before and is now. A press
// restarts a paused stopwatch and reads 0; a held input reads the time
// since the press; a release stops the stopwatch and leaves pressedMs
// with the length of the press. nowMs is a wrapping millisecond clock.
void StepStopwatch(bool previous, bool now, KeyStopwatch& stopwatch, int32& pressedMs, int32 nowMs);

// Stops the stopwatch and pauses it, so the next press starts anew.
void ResetStopwatch(KeyStopwatch& stopwatch);

} // namespace sorv
