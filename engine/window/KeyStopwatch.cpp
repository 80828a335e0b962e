/*
 * Times one input from its state in two successive polls: the press stores the clock, each held
 * poll derives the length from it, and the release rearms the stopwatch.
 */
#include "engine/window/KeyStopwatch.hpp"

namespace sorv {

namespace {

// The clock wraps like the system's millisecond counter: differences are
// taken modulo 2^32.
int32 Since(int32 startMs, int32 nowMs)
{
    // Unsigned subtraction wraps where signed would overflow: from 2147483647 to -2147483648 is 1
    // ms.
    return static_cast<int32>(static_cast<uint32>(nowMs) - static_cast<uint32>(startMs));
}

} // namespace

void StepStopwatch(bool previous, bool now, KeyStopwatch& stopwatch, int32& pressedMs, int32 nowMs)
{
    if (!previous && now)
    {
        if (stopwatch.paused)
        {
            stopwatch.startMs = nowMs;
            stopwatch.running = true;
            stopwatch.paused = false;
        }
        pressedMs = 0;
    }
    else if (previous && now)
    {
        // A reset during a hold leads here, and the time reads 0 until the input is released and
        // pressed again.
        if (!stopwatch.running)
        {
            pressedMs = 0;
        }
        else if (stopwatch.paused)
        {
            pressedMs = stopwatch.elapsedMs;
        }
        else
        {
            pressedMs = static_cast<int32>(static_cast<uint32>(stopwatch.elapsedMs) +
                                           static_cast<uint32>(Since(stopwatch.startMs, nowMs)));
        }
    }
    else if (previous && !now)
    {
        ResetStopwatch(stopwatch);
    }
}

void ResetStopwatch(KeyStopwatch& stopwatch)
{
    stopwatch.elapsedMs = 0;
    stopwatch.running = false;
    stopwatch.paused = true;
}

} // namespace sorv
