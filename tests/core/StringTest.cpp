/*
 * Runs String and the conversion functions around it over tables of inputs and results: splitting,
 * trimming and replacing, then UTF-8, code page 932 and Latin-1, then numbers to and from text.
 * Much of it is edge cases, such as empty text, ill-formed bytes and the ends of int32. Text is
 * held as UTF-16 units, so a character beyond U+FFFF takes two, which the conversions must join or
 * split.
 */
#include "engine/core/String.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace sorv;

TEST(String, SplitKeepsEveryEmptyElement)
{
    // n separators give n + 1 parts, so ",a," gives three. The empty text is the exception: it
    // gives no part, not one empty part.
    const struct
    {
        const char16_t* text;
        Array<String> parts;
    } cases[] = {
        {u"", {}},          {u"abc", {u"abc"}},   {u",a,", {u"", u"a", u""}}, {u"a,,b", {u"a", u"", u"b"}},
        {u",", {u"", u""}}, {u"a,", {u"a", u""}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(String(c.text).split(u','), c.parts) << ToUTF8(c.text);
    }
}

TEST(String, TrimmedDropsOnlyTheBlankClass)
{
    // U+0085 and U+007F are trimmed like the ASCII blanks, but the no-break space U+00A0 and the
    // ideographic space U+3000 stay.
    const struct
    {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u" \t\r\nabc d \r\n", u"abc d"}, {u"\u3000x", u"\u3000x"}, {u"\u00A0x", u"\u00A0x"},
        {u"\u0085x\u007F", u"x"},         {u" \t ", u""},           {u"", u""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(String(c.text).trimmed(), c.expected) << ToUTF8(c.text);
    }
}

TEST(String, CaseMappingTouchesAsciiLettersOnly)
{
    // [ and @ stand right beside the range A to Z and guard its ends, as ` and { do for a to z
    // below.
    EXPECT_EQ(String(u"AbZ\u00C4\uFF21[@").lowercased(), u"abz\u00C4\uFF21[@");
    EXPECT_EQ(String(u"azA\u00E4\uFF41`{").uppercased(), u"AZA\u00E4\uFF41`{");
}

TEST(String, ReplacedNeverOverlaps)
{
    EXPECT_EQ(String(u"aaaa").replaced(u"aa", u"b"), u"bb");
    EXPECT_EQ(String(u"aaa").replaced(u"aa", u"b"), u"ba");
    // Inserted text is not searched again, or replacing a by aaa would not end.
    EXPECT_EQ(String(u"xax").replaced(u"a", u"aaa"), u"xaaax");
    // An empty pattern counts as no match.
    EXPECT_EQ(String(u"abc").replaced(u"", u"z"), u"abc");
    EXPECT_EQ(String(u"C:\\a\\b").replaced(u'\\', u'/'), u"C:/a/b");
}

TEST(String, EscapesPadsAndAffixes)
{
    EXPECT_EQ(String(u"<a href=\"x\">&'</a>").xmlEscaped(), u"&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;");
    EXPECT_EQ(String(u"7").paddedLeft(4, u'0'), u"0007");
    EXPECT_EQ(String(u"12345").paddedLeft(4, u'0'), u"12345");
    EXPECT_FALSE(String(u"ab").endsWith(u"abc"));
    EXPECT_TRUE(String(u"ab").startsWith(u""));
    EXPECT_TRUE(String(u"#BPM 120").startsWith(u"#BPM"));
    EXPECT_EQ(String(u"a1b2").withoutMatching([](char16_t c) { return c >= u'0' && c <= u'9'; }), u"ab");
}

TEST(String, EmbeddedNulIsKept)
{
    // The length is passed because a plain pointer would end the text at the NUL.
    const String text(u"a\0b", 3);
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(ToUTF8(text), std::string("a\0b", 3));
    EXPECT_EQ(FromUTF8(std::string("a\0b", 3)), text);
}

TEST(String, Utf8DecodingReplacesEachBadSequence)
{
    // A cut but well-begun sequence gives one U+FFFD, so E3 81 gives one. In ED A0 80 the A0 may
    // not follow ED, so each byte gives its own. Some literals are split because \x80A would be
    // read as one hexadecimal number.
    const struct
    {
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"\x80"
         "A",
         u"\uFFFD"
         "A"},
        {"\xC3\xA4", u"\u00E4"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"}, // overlong three-byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xE3\x81", u"\uFFFD"},                 // truncated at the end
        {"\xE3\x81"
         "A",
         u"\uFFFD"
         "A"}, // truncated before ASCII
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"", u""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FromUTF8(c.bytes).str(), c.expected) << c.bytes;
    }
}

TEST(String, Utf8EncodingRoundTripsAndReplacesLoneSurrogates)
{
    const String text(u"a\u00E4\u3042\U0001F3B5");
    EXPECT_EQ(FromUTF8(ToUTF8(text)), text);
    EXPECT_EQ(ToUTF8(String(u"\xD800x")), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUTF8(String(u"\xDC00")), "\xEF\xBF\xBD");
}

TEST(String, AnsiCodePageIsCp932)
{
    const String text(u"譜面エディタ ～①");
    const std::string bytes = ToANSI(text);
    EXPECT_EQ(bytes.substr(0, 4), "\x95\x88\x96\xca");
    EXPECT_EQ(Widen(bytes), text);
    // The surrogate pair gives one ?, not one for each half.
    EXPECT_EQ(ToANSI(String(u"a\u00E4\U0001F3B5b")), "a??b");
    // 0x82 opens a two-byte character, but 82 41 has none assigned; the lead byte alone is
    // replaced and A is kept.
    EXPECT_EQ(Widen("\x82"
                    "A"),
              u"\uFFFD"
              "A");
    EXPECT_EQ(Widen("\xb1"), u"\uFF71"); // half-width katakana
}

TEST(String, Latin1TakesTheLowByte)
{
    const String text(u"A\u0142");
    // U+0142 loses its high byte 01 and leaves 42, the letter B.
    EXPECT_EQ(ToLatin1(text.data(), text.size()), "A\x42");
    EXPECT_EQ(FromLatin1("\x41\xE9"), u"A\u00E9");
}

TEST(String, ToStringInRadix)
{
    // Radix 16 shows the 32 bits as an unsigned number, while radix 10 keeps the sign.
    EXPECT_EQ(ToString(int32(-1), 16), u"ffffffff");
    EXPECT_EQ(ToString(int32(-1), 10), u"-1");
    EXPECT_EQ(ToString(int32(255), 16), u"ff");
    EXPECT_EQ(ToString(std::numeric_limits<int32>::min(), 10), u"-2147483648");
    EXPECT_EQ(ToString(int32(35), 36), u"z");
    EXPECT_EQ(ToString(int32(5), 2), u"101");
    EXPECT_EQ(ToString(uint8(10), 16), u"a");
}

TEST(String, ParseIntFollowsStrtolBaseZeroClampedToInt32)
{
    // 09 is read as octal and stops at the 9, giving 0. Values outside int32 go to the nearer end,
    // so 4294967297 gives the maximum and does not wrap to 1. The minimum is written as a
    // difference because 2147483648 itself does not fit an int32.
    const struct
    {
        const char16_t* text;
        int32 expected;
    } cases[] = {
        {u"0x1F", 31},
        {u"010", 8},
        {u"12abc", 12},
        {u"abc", 0},
        {u"", 0},
        {u"  \t-42", -42},
        {u"+7", 7},
        {u"0x", 0},
        {u"09", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"4294967297", 2147483647},
        {u"99999999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-2147483649", -2147483647 - 1},
        {u"-0x80000001", -2147483647 - 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ParseInt(c.text), c.expected) << ToUTF8(c.text);
    }
}
