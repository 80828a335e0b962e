#pragma once
// The kernel's clocks: a monotonic counter for intervals and the local
// calendar time.

#include <cstdint>

namespace sorv::platform {

// Ticks of the monotonic clock since an arbitrary start.
std::uint64_t PerformanceCounter();
// Ticks per second of PerformanceCounter.
std::uint64_t PerformanceFrequency();

struct CalendarTime
{
    int year;
    int month; // 1..12
    int day;   // 1..31
    int hour;
    int minute;
    int second;
    int milliseconds;
};

// The wall-clock time in the local time zone.
CalendarTime LocalCalendarTime();

} // namespace sorv::platform
