/*
 * Takes the local time from the platform clock and turns a date into text by a pattern. format
 * gathers runs of one repeated letter into a token, and ExpandToken turns each token into a number
 * or a name. The weekday is not stored: it is computed from year, month and day whenever a name is
 * asked for.
 */
#include "engine/core/DateTime.hpp"

#include "engine/core/Format.hpp"
#include "platform/system/Clock.hpp"

namespace sorv {

namespace {

constexpr const char16_t* MonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                            u"May",       u"June",     u"July",     u"August",
                                            u"September", u"October",  u"November", u"December"};
// The eighth entry is the one NullWeekday selects.
constexpr const char16_t* WeekdayNames[8] = {u"Sunday",   u"Monday", u"Tuesday",  u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday", u"null"};
constexpr const char16_t* JapaneseWeekdayNames[8] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土", u"null"};
constexpr int32 NullWeekday = 7;

constexpr PadFormat Two{2, u'0'};
constexpr PadFormat Three{3, u'0'};
constexpr PadFormat Four{4, u'0'};

// A month outside 1..12 has no name (it would index past the table).
String MonthName(int32 month)
{
    if (month < 1 || month > 12)
    {
        return String();
    }
    return MonthNames[month - 1];
}

int32 WeekdayIndex(int32 dayOfWeek)
{
    // A remainder of 7 can be negative when the year is; such a result would index before the
    // table, so it takes the last entry.
    return dayOfWeek < 0 ? NullWeekday : dayOfWeek;
}

bool IsAsciiLetter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// A token must match in case and length. An unknown one, such as "MMMMM", expands to nothing, so
// its letters vanish from the result.
String ExpandToken(const DateTime& t, StringView token)
{
    if (token == u"yyyy")
        return Pad(t.year, Four);
    if (token == u"yy")
        return Pad(t.year % 100, Two);
    if (token == u"y")
        return Format(t.year);
    if (token == u"MMMM")
        return MonthName(t.month);
    if (token == u"MMM")
        return MonthName(t.month).substr(0, 3);
    if (token == u"MM")
        return Pad(t.month, Two);
    if (token == u"M")
        return Format(t.month);
    if (token == u"dd")
        return Pad(t.day, Two);
    if (token == u"d")
        return Format(t.day);
    if (token == u"EEEE")
        return t.dayOfWeekName();
    if (token == u"EEE")
        return t.dayOfWeekName().substr(0, 3);
    if (token == u"E")
        return t.dayOfWeekNameJapanese();
    if (token == u"a")
        return t.hour <= 11 ? u"AM" : u"PM";
    if (token == u"HH")
        return Pad(t.hour, Two);
    if (token == u"H")
        return Format(t.hour);
    // The remainder makes both midnight and noon "00"; 13 gives "01".
    if (token == u"hh")
        return Pad(t.hour % 12, Two);
    if (token == u"h")
        return Format(t.hour % 12);
    if (token == u"mm")
        return Pad(t.minute, Two);
    if (token == u"ss")
        return Pad(t.second, Two);
    // The fraction is cut, not rounded: 987 ms gives "9" here, "98" for SS and "987" for SSS.
    if (token == u"S")
        return Format(t.milliseconds / 100);
    if (token == u"SS")
        return Pad(t.milliseconds / 10, Two);
    if (token == u"SSS")
        return Pad(t.milliseconds, Three);
    return String();
}

} // namespace

DateTime DateTime::Now()
{
    const platform::CalendarTime now = platform::LocalCalendarTime();
    return {now.year, now.month, now.day, now.hour, now.minute, now.second, now.milliseconds};
}

// For March 2024, "yyyy-MM" gathers yyyy, expands it to "2024" at the dash, copies the dash, and
// expands MM to "03" after the loop.
String DateTime::format(StringView pattern) const
{
    String result;
    String token;
    char16_t previous = u'\0';
    bool literal = false;
    const auto flush = [&]
    {
        if (!token.isEmpty())
        {
            result += ExpandToken(*this, token);
            token.clear();
        }
    };
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        const char16_t unit = pattern[i];
        if (IsAsciiLetter(unit) && !literal)
        {
            // A different letter ends the token, so "HHmm" splits into HH and mm without a
            // separator.
            if (unit != previous)
            {
                flush();
            }
            token.push_back(unit);
        }
        else
        {
            flush();
            if (unit == u'\'')
            {
                // Two quotes in a row give one quote character, inside a literal or outside it,
                // and do not switch the mode. A single quote switches it and is not written.
                if (i + 1 < pattern.size() && pattern[i + 1] == u'\'')
                {
                    result.push_back(u'\'');
                    ++i;
                }
                else
                {
                    literal = !literal;
                }
            }
            else
            {
                result.push_back(unit);
            }
        }
        previous = pattern[i];
    }
    // A pattern that ends in a letter still has its last token waiting here.
    flush();
    return result;
}

// Gives 0 for Sunday to 6 for Saturday. 1 March 2024 sums to 9 + 5 + 506 + 1 + 2024 - 20 = 2525,
// and 2525 % 7 = 5, a Friday.
int32 DateTime::dayOfWeek() const
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. The 164 is 13 * 12 + 8, the month shift folded into the
    // constant used below.
    if (month == 1 || month == 2)
    {
        const int32 y = year - 1;
        return (y + (13 * month + 164) / 5 + y / 400 + y / 4 + day - y / 100) % 7;
    }
    return ((13 * month + 8) / 5 + year / 400 + year / 4 + day + year - year / 100) % 7;
}

String DateTime::dayOfWeekName() const
{
    return WeekdayNames[WeekdayIndex(dayOfWeek())];
}

String DateTime::dayOfWeekNameJapanese() const
{
    return JapaneseWeekdayNames[WeekdayIndex(dayOfWeek())];
}

} // namespace sorv
