#pragma once
// Monotonic high-resolution clocks for measuring intervals.

#include "engine/core/Types.hpp"

namespace sorv::Time {

// Microseconds since an arbitrary start; never goes backwards.
uint64 Microseconds();
// The same clock in nanoseconds.
uint64 Nanoseconds();

// A counter value of the given frequency in units of 1/unitsPerSecond
// second, rounded down. Whole seconds and the remainder are scaled apart so
// that no product overflows for any counter of a running machine.
constexpr uint64 CounterToUnits(uint64 counter, uint64 frequency, uint64 unitsPerSecond)
{
    return (counter / frequency) * unitsPerSecond + ((counter % frequency) * unitsPerSecond) / frequency;
}

} // namespace sorv::Time
