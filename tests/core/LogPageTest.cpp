#include "engine/core/LogPage.hpp"

#include <gtest/gtest.h>

using namespace sorv;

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
        for (int32 level = 0; level < 7; ++level)
        {
            EXPECT_EQ(LogPage::PassesFilter(output, static_cast<LogLevel>(level)), expected[output][level])
                << output << " " << level;
        }
    }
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
    const String header = LogPage::Header(u"a<b");
    EXPECT_TRUE(header.startsWith(u"<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\" />\n"
                                  u"<title>a&lt;b Log</title>\n<style>\n"));
    EXPECT_TRUE(header.endsWith(u"</style>\n</head>\n<body>\n<h2>a&lt;b Log</h2>\n"));
    EXPECT_TRUE(header.includes(u"p.warning { background: #D0D020; color: #001133; }"));
    const String footer(LogPage::Footer());
    EXPECT_TRUE(footer.startsWith(u"<br>\n<p class=\"c0\">"));
    EXPECT_TRUE(footer.endsWith(u"</body>\n</html>"));
}
