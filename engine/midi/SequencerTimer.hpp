#pragma once
// The time and the waits of the MIDI sequencer thread: the steady clock in
// the program, virtual time in tests. A wait ends at its deadline or as soon
// as its stop condition holds; the condition is asked under the timer's own
// lock, so a wake() after the condition changed is never lost.

#include "engine/core/Types.hpp"

#include <functional>
#include <limits>
#include <memory>

namespace sorv {

class SequencerTimer
{
public:
    // A deadline that never comes.
    static constexpr int64 Forever = std::numeric_limits<int64>::max();

    SequencerTimer() = default;
    virtual ~SequencerTimer() = default;
    SequencerTimer(const SequencerTimer&) = delete;
    SequencerTimer& operator=(const SequencerTimer&) = delete;

    // Monotonic nanoseconds.
    virtual int64 nanoseconds() = 0;
    // True when the deadline came, false when stop held first.
    virtual bool waitUntil(int64 deadline, const std::function<bool()>& stop) = 0;
    // Has the waiter ask its stop condition again.
    virtual void wake() = 0;
};

// Time::Nanoseconds and waits on a condition variable.
std::unique_ptr<SequencerTimer> MakeSteadySequencerTimer();

} // namespace sorv
