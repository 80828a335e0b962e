/*
 * Checks that the logger finds its message templates by number, gives one placeholder text for
 * numbers past the table, and writes formatted lines, which a LogCapture collects in call order.
 */
#include "engine/core/Logger.hpp"

#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

using namespace sorv;

TEST(Logger, MessageTableIsEmbeddedAndIndexed)
{
    EXPECT_EQ(String(Logger::GetMessage(2)), u"メインスレッドを開始しました。");
    EXPECT_EQ(String(Logger::GetMessage(153)), u"ダウンロードスレッドを中断しました。");
    EXPECT_EQ(String(Logger::GetMessage(154)), u"TEST{2}_{1}_{0}");
    EXPECT_EQ(String(Logger::GetMessage(0xFFFFFFFFu)), u"TEST{2}_{1}_{0}");
}

TEST(Logger, WriteMessageFormatsTheLineAndNeverThrows)
{
    test::LogCapture capture;
    Logger::WriteMessage(LogLevel::Info, 2);
    Logger::WriteMessage(LogLevel::Fail, 44, String(u"a.ini"), 3);
    // Entry 0 has three placeholders and gets no arguments, so the line must hold the raw template
    // with a bracketed addition, and no exception.
    Logger::WriteMessage(LogLevel::Fail, 0); // placeholders without arguments
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, u"メインスレッドを開始しました。");
    EXPECT_EQ(lines[1].text, u"INIReader \"a.ini\"(3): error: unmatched '['");
    EXPECT_EQ(lines[1].level, LogLevel::Fail);
    EXPECT_TRUE(lines[2].text.startsWith(u"TEST{2}_{1}_{0} ["));
}
