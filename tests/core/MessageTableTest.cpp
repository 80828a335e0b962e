/*
 * Walks entries 0 to 153 of the message table and checks that each is either a known section line
 * or a template that formats without leftovers. The number of opening braces in a line decides how
 * many arguments it gets, and FormatWithArguments turns that count into one of the fixed calls of
 * FormatWith. Section lines are counted on the way, and the total must match the list.
 */
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorv;

namespace {

String FormatWithArguments(StringView line, std::size_t count)
{
    const String a = u"a", b = u"b", c = u"c", d = u"d";
    // The number of arguments is part of each call, so a count known only at run time needs a
    // branch of its own.
    switch (count)
    {
    case 0:
        return FormatWith(line);
    case 1:
        return FormatWith(line, a);
    case 2:
        return FormatWith(line, a, b);
    case 3:
        return FormatWith(line, a, b, c);
    default:
        return FormatWith(line, a, b, c, d);
    }
}

} // namespace

// Every line of the table, formatted with as many arguments as it has
// placeholders, gives a text without braces; section lines start with "-".
TEST(MessageTable, EveryLineFormatsWithItsArguments)
{
    const std::u16string_view sections[] = {
        u"-Engine",     u"-FileSystem", u"-ByteArray",     u"-BinaryReader",    u"-BinaryWriter",
        u"-TextReader", u"-TextWriter", u"-MD5",           u"-FileArchive",     u"-INIReader",
        u"-XMLReader",  u"-Polygon",    u"-SIMD",          u"-ObjectDetection", u"-AudioFormat",
        u"-Config",     u"-GDIPlus",    u"-HandleManager", u"-Image",           u"-ImageFormat",
        u"-Pentablet",  u"-XInput",     u"-Gamepad",       u"-Input",           u"-Internet",
    };
    std::size_t sectionLines = 0;
    for (uint32 index = 0; index < 154; ++index)
    {
        const String line(Logger::GetMessage(index));
        ASSERT_FALSE(line.isEmpty()) << index;
        if (line.startsWith(u"-"))
        {
            ++sectionLines;
            EXPECT_NE(std::find(std::begin(sections), std::end(sections), StringView(line)), std::end(sections))
                << ToUTF8(line);
            continue;
        }
        // A line with {0} and {1} counts 2 and is formatted with a and b.
        const auto placeholders = static_cast<std::size_t>(std::count(line.begin(), line.end(), u'{'));
        ASSERT_LE(placeholders, 4u) << index;
        String text;
        EXPECT_NO_THROW(text = FormatWithArguments(line, placeholders)) << index << " " << ToUTF8(line);
        EXPECT_FALSE(text.includes(u'{') || text.includes(u'}')) << index << " " << ToUTF8(text);
    }
    EXPECT_EQ(sectionLines, std::size(sections));
    // 154 is one past the last entry and gives the text of entry 0.
    EXPECT_EQ(String(Logger::GetMessage(154)), String(Logger::GetMessage(0)));
    EXPECT_EQ(FormatWithArguments(Logger::GetMessage(0), 3), u"TESTc_b_a");
}
