/*
 * Fixes the text produced by two families of number formatting. FormatWith follows the fmt
 * library's replacement fields and shows doubles with six significant digits, while Format and
 * ToString limit the decimals and strip trailing zeros. Most tests compare with literal tables;
 * extreme magnitudes are compared with the C library's own conversion. Padding and byte sizes are
 * checked last.
 */
#include "engine/core/Format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace sorv;

TEST(FormatWith, DoublesUseSixSignificantDigitsByDefault)
{
    // 1234567 has seven digits, so it is rounded to six and needs an exponent. 0.0001 is still
    // written out, while 1e-5 is not. Negative zero keeps its sign, but NaN loses it.
    const struct
    {
        double value;
        const char16_t* expected;
    } cases[] = {
        {120.0, u"120"},
        {3.5, u"3.5"},
        {1.0 / 3.0, u"0.333333"},
        {1234567.0, u"1.23457e+06"},
        {1e6, u"1e+06"},
        {1e-5, u"1e-05"},
        {0.0001, u"0.0001"},
        {-0.0, u"-0"},
        {std::numeric_limits<double>::quiet_NaN(), u"nan"},
        {-std::numeric_limits<double>::quiet_NaN(), u"nan"},
        {std::numeric_limits<double>::infinity(), u"inf"},
        {-std::numeric_limits<double>::infinity(), u"-inf"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatWith(u"{}", c.value), c.expected) << c.value;
    }
}

TEST(FormatWith, ChartAndMessageLines)
{
    EXPECT_EQ(FormatWith(u"#ChangeBPM {},{}", 3.5, 120.0), u"#ChangeBPM 3.5,120");
    EXPECT_EQ(FormatWith(u"#ChangeBPM {},{}", 1.0 / 3.0, 150.25), u"#ChangeBPM 0.333333,150.25");
    EXPECT_EQ(FormatWith(u"{}行目", 12), u"12行目");
    EXPECT_EQ(FormatWith(u"[{:>5}]", String(u"ab")), u"[   ab]");
    EXPECT_EQ(FormatWith(u"[{:.1}]", String(u"ab")), u"[a]");
    EXPECT_EQ(FormatWith(u"{:.2f}|{:e}|{:8.3}", 2.0, 2.0, 3.14159), u"2.00|2.000000e+00|    3.14");
    // The indexes swap the arguments: 4000000000 is followed directly by 1, and the doubled braces
    // become a literal pair.
    EXPECT_EQ(FormatWith(u"{1}{0}{{}}", 1, uint32(4000000000u)), u"40000000001{}");
    EXPECT_EQ(FormatWith(u"{}", -5), u"-5");
}

TEST(FormatWith, StopsAtNulAndReportsMalformedFormats)
{
    // The view covers all six characters, but formatting ends at the NUL, so the second field
    // never asks for a missing argument.
    EXPECT_EQ(FormatWith(StringView(u"a{}\0{}", 6), 1), u"a1");
    EXPECT_THROW(FormatWith(u"{} {}", 1), fmt::format_error);
    EXPECT_THROW(FormatWith(u"{", 1), fmt::format_error);
    EXPECT_EQ(FormatWithSafely(u"ok {}", 1), u"ok 1");
    // Instead of throwing, the result starts with the unformatted text and continues with a
    // bracket.
    const String failed = FormatWithSafely(u"{} {} }", 1);
    EXPECT_TRUE(failed.startsWith(u"{} {} } ["));
}

TEST(Format, DoubleToStringWithDecimals)
{
    // The decimals are a maximum: 9.999996 rounds to 10.00000 and loses its zeros. A negative
    // count acts as 0, so 0.999 becomes 1. A value that rounds to zero drops its minus sign.
    const struct
    {
        double value;
        int32 decimals;
        const char16_t* expected;
    } cases[] = {
        {3.14159265, 5, u"3.14159"},
        {2.5, 5, u"2.5"},
        {100.0, 5, u"100"},
        {0.05, 5, u"0.05"},
        {-0.000001, 5, u"0"},
        {-2.0, 0, u"-2"},
        {9.999996, 5, u"10"},
        {0.999, -3, u"1"},
        {1e300, 2, nullptr},
        {-std::numeric_limits<double>::infinity(), 5, u"-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 5, u"nan"},
    };
    for (const auto& c : cases)
    {
        const String text = ToString(c.value, c.decimals);
        if (c.expected)
        {
            EXPECT_EQ(text, c.expected) << c.value;
        }
        else
        {
            // 1e300 has 301 digits before the point and its decimals are stripped, so checking the
            // length is enough.
            EXPECT_EQ(text.size(), 301u);
        }
    }
    EXPECT_EQ(Format(2.5), u"2.5");
    // Without a count, Format uses up to five decimals.
    EXPECT_EQ(Format(1.0 / 3.0), u"0.33333");
    EXPECT_EQ(Format(-1e-9), u"0");
    EXPECT_EQ(Format(int32(-12)), u"-12");
    EXPECT_EQ(Format(uint32(4294967295u)), u"4294967295");
    EXPECT_EQ(Format(u"ab", u"cd"), u"abcd");
    EXPECT_EQ(Format(), u"");
}

TEST(Format, DoubleToStringWithAnyNumberOfDecimals)
{
    // The C library's exact fixed conversion, trailing zeros stripped; no
    // double has a non-zero digit past the 1074th decimal.
    const auto printed = [](double value, int32 decimals)
    {
        // Without this cap, the row with the largest int32 would ask for about two billion
        // decimals.
        const int precision = std::min(decimals, 1100);
        // The first call only measures: it returns the length without the NUL, for which the
        // second call allows one more.
        std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", precision, value)), '\0');
        std::snprintf(text.data(), text.size() + 1, "%.*f", precision, value);
        // Zeros are stripped only behind a point; in a whole number they are significant. "2.500"
        // becomes "2.5", and "2.000" becomes "2." and then "2".
        if (text.find('.') != std::string::npos)
        {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
            {
                text.pop_back();
            }
        }
        return FromUTF8(text);
    };
    const struct
    {
        double value;
        int32 decimals;
    } cases[] = {
        {1e-300, 400},
        {-1e-300, 310},
        {1e308, 91},
        {-1e308, 400},
        {std::numeric_limits<double>::max(), 1074},
        {std::numeric_limits<double>::denorm_min(), 1074},
        {std::numeric_limits<double>::denorm_min(), std::numeric_limits<int32>::max()},
        {0.1, 2000},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ToString(c.value, c.decimals), printed(c.value, c.decimals)) << c.value << " " << c.decimals;
    }
}

TEST(Format, PadAndByteSize)
{
    // The width is a minimum, so 123 is not cut. The fill goes in front of the whole text, sign
    // included, which gives "0-5".
    EXPECT_EQ(Pad(int32(7), {2, u'0'}), u"07");
    EXPECT_EQ(Pad(int32(123), {2, u'0'}), u"123");
    EXPECT_EQ(Pad(int32(-5), {3, u'0'}), u"0-5");
    // The unit is chosen before rounding: 1048575 is below 1 MiB, so it is divided by 1024 and
    // 1023.999 rounds up to 1024KiB. 5000000000 divided by 2^30 is 4.6566, shown with two
    // decimals.
    const struct
    {
        int64 bytes;
        const char16_t* expected;
    } cases[] = {
        {0, u"0B"},
        {999, u"999B"},
        {1023, u"1023B"},
        {1024, u"1KiB"},
        {1536, u"1.5KiB"},
        {9728, u"9.5KiB"},
        {10752, u"10.5KiB"},
        {1048575, u"1024KiB"},
        {1048576, u"1MiB"},
        {5000000000, u"4.66GiB"},
        {std::numeric_limits<int64>::max(), u"8EiB"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatByteSize(c.bytes), c.expected) << c.bytes;
    }
}
