/*
 * Reads the monotonic clock as one nanosecond count and the real-time clock as local calendar
 * fields. The counter and its frequency share one constant, so a difference of 1,500,000,000 ticks
 * divided by the frequency is 1.5 seconds.
 */
#include "platform/system/Clock.hpp"

#include <ctime>
#include <time.h>

namespace sorv::platform {

namespace {

constexpr std::uint64_t NanosecondsPerSecond = 1'000'000'000;

} // namespace

std::uint64_t PerformanceCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * NanosecondsPerSecond + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t PerformanceFrequency()
{
    return NanosecondsPerSecond;
}

CalendarTime LocalCalendarTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second (60) is folded into the last second of its minute.
    const int second = local.tm_sec < 59 ? local.tm_sec : 59;
    // tm counts years from 1900 and months from 0. Milliseconds are cut, not rounded: 250,999,999
    // ns gives 250.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            second,
            static_cast<int>(now.tv_nsec / 1'000'000)};
}

} // namespace sorv::platform
