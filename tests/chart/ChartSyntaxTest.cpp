#include "app/chart/ChartSyntax.hpp"

#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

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
        const auto line = MatchNoteLine(text);
        ASSERT_TRUE(line) << length;
        EXPECT_EQ(line->types, StringView(types));
        EXPECT_EQ(line->starts.size(), length + 1);
        EXPECT_EQ(line->ends.size(), length + 2);
        EXPECT_EQ(line->channel, 12);
        EXPECT_EQ(line->measure, 345);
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
            EXPECT_FALSE(MatchNoteLine(inTypes)) << int(other) << " at " << at;
            EXPECT_FALSE(MatchNoteLine(inStarts)) << int(other) << " at " << at;
        }
    }
}
