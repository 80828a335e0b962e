#include "app/chart/ChartSyntax.hpp"

#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace sorv;

// Digit runs are scanned several code units at a time: a run must end at the
// first other unit wherever it falls, whatever its low byte.
TEST(ChartSyntax, NoteLineDigitRunsEndAtTheFirstOtherCodeUnit)
{
    const String digits = u"123451234";
    for (std::size_t length = 1; length <= digits.size(); ++length)
    {
        const String types = digits.substr(0, length);
        const String text = u"#12,345:" + types + u":" + types + u"1:" + types + u"12";
        NoteLine line;
        ASSERT_TRUE(MatchNoteLine(text, line)) << length;
        EXPECT_EQ(line.types, StringView(types));
        EXPECT_EQ(line.starts.size(), length + 1);
        EXPECT_EQ(line.ends.size(), length + 2);
        EXPECT_EQ(line.channel, 12);
        EXPECT_EQ(line.measure, 345);
    }
    // Around the digits, and with a digit's low byte under another high one.
    const char16_t others[] = {u'/', u';', u'\0', u'\u0130', u'\u3031', u'\u8030', u'\uFF10', u'\uFF19'};
    for (const char16_t other : others)
    {
        for (std::size_t at = 0; at < digits.size(); ++at)
        {
            String types = digits;
            types[at] = other;
            const String inTypes = u"#0,1:" + types;
            const String inStarts = u"#0,1:2:" + types;
            NoteLine line;
            EXPECT_FALSE(MatchNoteLine(inTypes, line)) << int(other) << " at " << at;
            EXPECT_FALSE(MatchNoteLine(inStarts, line)) << int(other) << " at " << at;
        }
    }
}

// Runs are looked for 64 units at a time, sixteen at once: lines of every
// length up to the limit, with their runs and separators anywhere in those
// windows, match exactly as the pattern does, and the slots marked as holding
// notes are exactly the type digits that are not "0".
TEST(ChartSyntax, NoteLinesMatchAsThePatternDoesAtEveryLength)
{
    const std::regex pattern("^#([0-9]+),([0-9]+):([0-9]+):?([0-9]*):?([0-9]*)$");
    std::mt19937 random(7);
    // Mostly digits, so that long runs and well-formed lines are common.
    const std::string alphabet = "0123456789012345678901234567890123456789,::#a";
    for (int round = 0; round < 20000; ++round)
    {
        const std::size_t length = 1 + random() % MaxChartLineLength;
        std::string text = "#";
        for (std::size_t i = 1; i < length; ++i)
        {
            text += alphabet[random() % alphabet.size()];
        }
        if (round % 2 == 0)
        {
            // Well-formed: separators at random places of a digit line.
            for (std::size_t i = 1; i < text.size(); ++i)
            {
                text[i] = static_cast<char>('0' + random() % 10);
            }
            const std::size_t comma = 2 + random() % 4;
            const std::size_t colon = comma + 2 + random() % 4;
            if (colon + 1 < text.size())
            {
                text[comma] = ',';
                text[colon] = ':';
                for (int extra = 0; extra < 2; ++extra)
                {
                    text[colon + 1 + random() % (text.size() - colon - 1)] = ':';
                }
            }
        }
        const String line = FromUTF8(text);
        NoteLine matched;
        std::smatch groups;
        const bool expected = std::regex_match(text, groups, pattern);
        ASSERT_EQ(MatchNoteLine(line, matched), expected) << text;
        if (expected)
        {
            EXPECT_EQ(matched.types, FromUTF8(groups[3].str())) << text;
            EXPECT_EQ(matched.starts, FromUTF8(groups[4].str())) << text;
            EXPECT_EQ(matched.ends, FromUTF8(groups[5].str())) << text;
            const std::string types = groups[3].str();
            for (std::size_t slot = 0; slot < matched.noteSlots.size() * 64; ++slot)
            {
                const bool marked = (matched.noteSlots[slot / 64] >> (slot % 64)) & 1;
                ASSERT_EQ(marked, slot < types.size() && types[slot] != '0') << text << " slot " << slot;
            }
        }
    }
}

// The masks hold the longest chart line: one at the limit matches with its
// last run whole, one unit more is no note line at all.
TEST(ChartSyntax, NoteLinesEndAtTheLineLimit)
{
    const String head = u"#0,1:";
    const String atLimit = head + String(MaxChartLineLength - head.size(), u'2');
    NoteLine line;
    ASSERT_TRUE(MatchNoteLine(atLimit, line));
    EXPECT_EQ(line.types.size(), MaxChartLineLength - head.size());
    std::size_t marked = 0;
    for (const uint64 word : line.noteSlots)
    {
        marked += static_cast<std::size_t>(std::popcount(word));
    }
    EXPECT_EQ(marked, line.types.size());
    EXPECT_FALSE(MatchNoteLine(atLimit + u"2", line));
}

TEST(ChartSyntax, NoteSlotsAreCountedAsPopcountWould)
{
    std::mt19937_64 random(11);
    std::vector<uint64> words = {0, 1, ~uint64{0}, uint64{1} << 63, 0x8000000000000001, 0x5555555555555555};
    for (int i = 0; i < 1000; ++i)
    {
        words.push_back(random() & random());
    }
    for (const uint64 word : words)
    {
        EXPECT_EQ(DigitMasks::CountBits(word), static_cast<std::size_t>(std::popcount(word))) << word;
    }
}
