/*
 * Pins down the weekday arithmetic and the pattern language of DateTime. Literal tables cover
 * names, leap days and pattern runs of various widths, while a day-by-day walk compares the
 * weekday number with the C library over two centuries. The current time cannot be predicted, so
 * it is only held to ranges. The tests share no state and can run in any order.
 */
#include "engine/core/DateTime.hpp"

#include <gtest/gtest.h>

#include <ctime>

using namespace sorv;

TEST(DateTime, DayOfWeekAndNames)
{
    const struct
    {
        DateTime date;
        int32 weekday;
        const char16_t* english;
        const char16_t* japanese;
    } cases[] = {
        {{2016, 8, 12}, 5, u"Friday", u"金"},    {{2017, 1, 1}, 0, u"Sunday", u"日"},
        {{2016, 2, 29}, 1, u"Monday", u"月"},    {{2000, 3, 1}, 3, u"Wednesday", u"水"},
        {{1900, 2, 28}, 3, u"Wednesday", u"水"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.date.dayOfWeek(), c.weekday) << c.date.year << '-' << c.date.month << '-' << c.date.day;
        EXPECT_EQ(c.date.dayOfWeekName(), c.english);
        EXPECT_EQ(c.date.dayOfWeekNameJapanese(), c.japanese);
    }
    // Only dates before the year 1 can give a negative index.
    const DateTime ancient{-10, 3, 1};
    ASSERT_LT(ancient.dayOfWeek(), 0);
    EXPECT_EQ(ancient.dayOfWeekName(), u"null");
    EXPECT_EQ(ancient.dayOfWeekNameJapanese(), u"null");
    // EEE keeps the first three characters of the name, so the fallback "null" is cut to "nul".
    EXPECT_EQ(ancient.format(u"EEE"), u"nul");
}

TEST(DateTime, DayOfWeekMatchesTheCLibraryFrom1900To2100)
{
    std::tm day{};
    // tm_year counts from 1900 and tm_mon stays 0, so the walk starts on 1 January 1900.
    day.tm_year = 0;
    day.tm_mday = 1;
    std::time_t t = timegm(&day);
    int mismatches = 0;
    // The walk stays in UTC, where adding 86400 seconds moves exactly one calendar day; local time
    // could skip or repeat a date at a clock change.
    for (;; t += 24 * 60 * 60)
    {
        std::tm utc{};
        gmtime_r(&t, &utc);
        if (utc.tm_year > 200)
        {
            break;
        }
        const DateTime date{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
        // Every mismatch is counted, but only the first five are printed, so a broken formula does
        // not flood the output.
        if (date.dayOfWeek() != utc.tm_wday && ++mismatches <= 5)
        {
            ADD_FAILURE() << date.year << '-' << date.month << '-' << date.day << ": " << date.dayOfWeek()
                          << " instead of " << utc.tm_wday;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(DateTime, FormatPatterns)
{
    const DateTime morning{2016, 8, 5, 7, 3, 9, 45};
    // Milliseconds 45 are padded to "045" and S, SS, SSS take one, two or three leading digits.
    // The h hour is taken modulo 12, so noon and midnight both print 00. Runs of an unsupported
    // length, such as yyyyy, produce nothing.
    const struct
    {
        DateTime time;
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {morning, u"yyyyMMdd-HHmmss-SSS", u"20160805-070309-045"},
        {morning, u"yyyy/M/d HH:mm:ss", u"2016/8/5 07:03:09"},
        {morning, u"yy y|MMMM MMM", u"16 2016|August Aug"},
        {morning, u"EEEE EEE E", u"Friday Fri 金"},
        {morning, u"S SS SSS", u"0 04 045"},
        {morning, u"yyyy年M月d日(E)", u"2016年8月5日(金)"},
        {morning, u"H:h", u"7:7"},
        {morning, u"'at' HH", u"at 07"},
        {morning, u"'It''s'", u"It's"},
        {morning, u"It''s", u"'"},
        {morning, u"'unterminated HH", u"unterminated HH"},
        {morning, u"yyyyy", u""},
        {morning, u"m|s|yyy|MMMMM|Q|dd", u"|||||05"},
        {{2016, 8, 5, 12, 30}, u"hh a", u"00 PM"},
        {{2016, 8, 5, 0, 30}, u"hh a", u"00 AM"},
        {{2016, 8, 5, 13, 5}, u"h", u"1"},
        {{2016, 8, 5, 23, 59, 59, 999}, u"hh:mm:ss.SS a", u"11:59:59.99 PM"},
        {{5, 1, 1}, u"yyyy|yy", u"0005|05"},
        // Month names exist only for 1..12.
        {{2016, 0, 5}, u"[MMMM][MMM]M", u"[][]0"},
        {{2016, 13, 5}, u"[MMMM][MMM]M", u"[][]13"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.time.format(c.pattern), c.expected) << String(c.pattern).narrow();
    }
}

TEST(DateTime, NowIsAPlausibleLocalTime)
{
    const DateTime now = DateTime::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 59);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LE(now.milliseconds, 999);
}
