/*
 * Checks the text that LogPage builds for the log: the level filter, the paragraphs, the header
 * and the footer with its credits. No file is involved; each function's result is compared
 * directly. The credits are too long to compare as a whole, so the footer is cut into lines and
 * walked entry by entry, with ContentOf telling the kinds of paragraph apart and IsEscaped
 * checking what is inside them.
 */
#include "engine/core/LogPage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace sorv;

namespace {

// A paragraph's content when the line is one of the class, else nothing.
std::optional<std::u16string> ContentOf(const std::u16string& line, std::u16string_view cssClass)
{
    const std::u16string opening = u"<p class=\"" + std::u16string(cssClass) + u"\">";
    // The length is tested first, so that the 4 characters of the closing tag cannot overlap the
    // opening one and the subtraction cannot go below zero. For class c1 the opening has 14
    // characters, so a line of 19 gives a content of 1.
    if (line.size() < opening.size() + 4 || line.compare(0, opening.size(), opening) != 0 ||
        line.compare(line.size() - 4, 4, u"</p>") != 0)
    {
        return std::nullopt;
    }
    return line.substr(opening.size(), line.size() - opening.size() - 4);
}

// Markup-free apart from entities (and, in a licence, its line breaks).
bool IsEscaped(std::u16string content)
{
    // Works on its own copy of the text. Each round removes four characters, so the loop comes to
    // an end.
    for (std::size_t at = content.find(u"<br>"); at != std::u16string::npos; at = content.find(u"<br>"))
    {
        content.erase(at, 4);
    }
    for (std::size_t i = 0; i < content.size(); ++i)
    {
        const char16_t c = content[i];
        if (c == u'<' || c == u'>' || c == u'"' || c == u'\'')
        {
            return false;
        }
        // An ampersand may only start one of these five entities: "a &amp; b" passes, while "a &
        // b" or a numeric entity does not. The view keeps substr from copying the rest of the text
        // each time.
        if (c == u'&' && !std::u16string_view(content).substr(i).starts_with(u"&amp;") &&
            !std::u16string_view(content).substr(i).starts_with(u"&lt;") &&
            !std::u16string_view(content).substr(i).starts_with(u"&gt;") &&
            !std::u16string_view(content).substr(i).starts_with(u"&quot;") &&
            !std::u16string_view(content).substr(i).starts_with(u"&apos;"))
        {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(LogPage, LevelFilter)
{
    // Output level 0 passes Error to Script, 1 passes up to Info, 2 all.
    const bool expected[3][7] = {
        {true, true, true, true, false, false, false},
        {true, true, true, true, true, true, false},
        {true, true, true, true, true, true, true},
    };
    for (int32 output = 0; output < 3; ++output)
    {
        // The columns follow the numeric values of LogLevel from 0 to 6, so a level added or moved
        // there needs the table changed as well.
        for (int32 level = 0; level < 7; ++level)
        {
            EXPECT_EQ(LogPage::PassesFilter(output, static_cast<LogLevel>(level)), expected[output][level])
                << output << " " << level;
        }
    }
    // An output level outside 0 to 2 filters nothing, whether it is too high or negative.
    EXPECT_TRUE(LogPage::PassesFilter(7, LogLevel::Debug));
    EXPECT_TRUE(LogPage::PassesFilter(-1, LogLevel::Debug));
}

TEST(LogPage, ParagraphsAreClassedAndEscaped)
{
    struct Case
    {
        LogLevel level;
        const char16_t* text;
        const char16_t* paragraph;
    };
    // An empty text still gives a paragraph, and a line feed inside the text is kept and not
    // turned into a break.
    const Case cases[] = {
        {LogLevel::Info, u"メインスレッドを開始しました。", u"<p class=\"info\">メインスレッドを開始しました。</p>\n"},
        {LogLevel::Error, u"<b> & \"x\" 'y'", u"<p class=\"error\">&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;</p>\n"},
        {LogLevel::Debug, u"", u"<p class=\"debug\"></p>\n"},
        {LogLevel::Script, u"a\nb", u"<p class=\"script\">a\nb</p>\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LogPage::Paragraph(c.level, c.text), c.paragraph);
    }
    EXPECT_EQ(String(LogPage::DebuggerTag(LogLevel::Warning)), u"[warning]");
}

TEST(LogPage, HeaderCarriesTheEscapedTitleTwiceAndFooterClosesThePage)
{
    // The title holds a character that needs escaping, to show that both places where it appears
    // escape it.
    const String header = LogPage::Header(u"a<b");
    EXPECT_TRUE(header.startsWith(u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n"
                                  u"<title>a&lt;b Log</title>\n<style>\n"));
    EXPECT_TRUE(header.endsWith(u"</style>\n</head>\n<body>\n<h2>a&lt;b Log</h2>\n"));
    // One style rule stands for the rest, so the other colours can change without touching this
    // test.
    EXPECT_TRUE(header.includes(u"p.warning { background: #D0D020; color: #001133; }"));
    const String footer(LogPage::Footer());
    EXPECT_TRUE(footer.startsWith(u"<br>\n<p class=\"c0\">"));
    EXPECT_TRUE(footer.endsWith(u"</body>\n</html>"));
}

TEST(LogPage, EachCreditIsATitleItsHoldersAtMostOneLicenceAndABreakAllEscaped)
{
    std::u16string rest(LogPage::Footer());
    const std::u16string opening = u"<br>\n";
    const std::u16string closing = u"</body>\n</html>";
    // Has to hold before the cut below, which takes both lengths off the size and would otherwise
    // wrap around.
    ASSERT_TRUE(rest.starts_with(opening) && rest.ends_with(closing));
    rest = rest.substr(opening.size(), rest.size() - opening.size() - closing.size());
    std::vector<std::u16string> lines;
    // Each line is taken off together with its line feed, so something is left in rest only when
    // the last line has none.
    for (std::size_t end = rest.find(u'\n'); end != std::u16string::npos; end = rest.find(u'\n'))
    {
        lines.push_back(rest.substr(0, end));
        rest.erase(0, end + 1);
    }
    EXPECT_TRUE(rest.empty()) << "every line ends";

    std::vector<std::u16string> titles;
    // An entry is one c0 line, at least one c1 line, at most one c2 line and a break. The index
    // moves on only as lines are accepted: an entry with two holders and a licence takes it from 0
    // to 5.
    for (std::size_t i = 0; i < lines.size();)
    {
        const auto title = ContentOf(lines[i++], u"c0");
        // Stops the test, as title is dereferenced from here on. The index has already moved on,
        // so the number shown counts from 1.
        ASSERT_TRUE(title) << "an entry starts with its title, line " << i;
        titles.push_back(*title);
        const std::size_t holdersFrom = i;
        while (i < lines.size() && ContentOf(lines[i], u"c1"))
        {
            EXPECT_TRUE(IsEscaped(*ContentOf(lines[i++], u"c1"))) << ToUTF8(*title);
        }
        EXPECT_GT(i, holdersFrom) << ToUTF8(*title) << " names its rights holders";
        // Takes one licence at most; a second one would meet the check for the break below and
        // fail there.
        if (i < lines.size() && ContentOf(lines[i], u"c2"))
        {
            EXPECT_TRUE(IsEscaped(*ContentOf(lines[i++], u"c2"))) << ToUTF8(*title);
        }
        // Guards the access that follows if the credits end in the middle of an entry.
        ASSERT_LT(i, lines.size());
        EXPECT_EQ(lines[i++], u"<br>") << ToUTF8(*title) << " ends with a break";
        EXPECT_TRUE(IsEscaped(*title));
    }
    const auto named = [&](std::u16string_view name)
    {
        // Part of a title is enough, so a title may say more than the name.
        return std::any_of(titles.begin(), titles.end(),
                           [&](const std::u16string& title) { return title.find(name) != std::u16string::npos; });
    };
    for (const std::u16string_view name :
         {u"Sorvant", u"{fmt}", u"giflib", u"tinyobjloader", u"UmePlus P Gothic", u"M PLUS 1"})
    {
        EXPECT_TRUE(named(name)) << ToUTF8(name);
    }
    EXPECT_FALSE(named(u"GTK")) << "a shared library carries its own notice";
}
