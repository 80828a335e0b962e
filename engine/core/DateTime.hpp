#pragma once
// DateTime: a local calendar time to the millisecond, with a pattern
// formatter for log banners and file names.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct DateTime
{
    int32 year = 0;
    int32 month = 0; // 1..12
    int32 day = 0;   // 1..31
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
    int32 milliseconds = 0;

    // The local wall-clock time.
    static DateTime Now();

    // Expands runs of pattern letters ("yyyy", "MM", "dd", "HH", "mm", "ss",
    // "SSS", "EEEE", "a" ...); a run not in the token table gives nothing.
    // Text between apostrophes is copied as it stands, and two apostrophes
    // give one. Month names of a month outside 1..12 are empty.
    String format(StringView pattern) const;

    // 0 = Sunday .. 6 = Saturday; negative only for dates before the year 1.
    int32 dayOfWeek() const;
    // The weekday's name, or "null" for a negative index.
    String dayOfWeekName() const;
    String dayOfWeekNameJapanese() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

} // namespace sorv
