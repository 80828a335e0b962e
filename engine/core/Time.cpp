/*
 * Reads the platform's performance counter and scales it to microseconds or nanoseconds, using a
 * frequency fetched on first use and kept from then on.
 */
#include "engine/core/Time.hpp"

#include "platform/system/Clock.hpp"

namespace sorv::Time {

namespace {

uint64 CounterFrequency()
{
    static const uint64 frequency = platform::PerformanceFrequency();
    return frequency;
}

} // namespace

uint64 Microseconds()
{
    return CounterToUnits(platform::PerformanceCounter(), CounterFrequency(), 1'000'000);
}

uint64 Nanoseconds()
{
    return CounterToUnits(platform::PerformanceCounter(), CounterFrequency(), 1'000'000'000);
}

} // namespace sorv::Time
