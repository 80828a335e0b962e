/*
 * Runs the engine's start on a test engine and compares the calls its journal recorded with one
 * expected order. The first test lets every step succeed and also checks the log lines of the
 * start and of the shutdown. The second makes one step fail at a time and checks whether the start
 * stops there or carries on. Each case builds its own engine, and the failure has to be scripted
 * before start() runs.
 */
#include "engine/core/ISorvantSystem.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace sorv;

namespace {

// Both tests compare against this list, so a step added to, removed from or moved within the start
// has to change here too.
const std::vector<std::string> StartOrder = {
    "FileMonitor.init", "Config.init",      "Splash.start",  "SIMD.init",      "GDIPlus.init",  "MF.init",
    "MP3.init",         "FFT.init",         "Window.init",   "Clipboard.init", "Dialog.init",   "IME.init",
    "Dragdrop.init",    "Cursor.init",      "Profiler.init", "Input.init",     "KinectV1.init", "KinectV2.init",
    "Sound.init",       "MediaPlayer.init", "Graphics.init", "Font.init",      "GUI.init",      "Effect.init",
};

// The named call is included, because a fake records its call before it answers. A name that is
// not in the list gives back the whole list.
std::vector<std::string> StartOrderUpTo(const std::string& last)
{
    std::vector<std::string> calls;
    for (const std::string& call : StartOrder)
    {
        calls.push_back(call);
        if (call == last)
        {
            break;
        }
    }
    return calls;
}

// "yyyy/M/d HH:mm:ss"
bool IsLocalTime(const String& text)
{
    // regex_match must cover the whole text, so anything before or after the time fails. Month and
    // day may have one digit, but nine o'clock has to read 09.
    return std::regex_match(ToUTF8(text), std::regex(R"(\d{4}/\d{1,2}/\d{1,2} \d{2}:\d{2}:\d{2})"));
}

// The start's calls after the logger's.
std::vector<std::string> StartCalls(const test::TestEngine& t)
{
    std::vector<std::string> calls = t.journal.calls();
    // Drops the first entry whatever its name, so the journal must hold at least one call.
    calls.erase(calls.begin()); // Logger.init
    return calls;
}

} // namespace

TEST(SystemStart, StartsEveryComponentInOrderAndWritesTheBanner)
{
    test::TestEngine t;
    ASSERT_TRUE(t.start());
    EXPECT_EQ(StartCalls(t), StartOrder);
    const auto lines = t.log.lines();
    // An assertion that ends the test, since the lines below index 0 to 3 and back().
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, u"アプリケーションを開始します。");
    EXPECT_TRUE(IsLocalTime(lines[1].text)) << ToUTF8(lines[1].text);
    EXPECT_EQ(lines[2].text, u"エンジンを初期化します。");
    EXPECT_EQ(lines[3].text, u"Sorvant Engine version August 2016 v2 (x86)");
    EXPECT_EQ(lines.back().text, u"エンジンの初期化が完了しました。");

    t.log.clear();
    t.destroy();
    const auto end = t.log.lines();
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0].text, u"エンジンを終了しました。");
    EXPECT_EQ(end[0].level, LogLevel::Info);
    EXPECT_TRUE(IsLocalTime(end[1].text)) << ToUTF8(end[1].text);
}

TEST(SystemStart, FatalStepsEndTheStartAndIgnoredStepsDoNot)
{
    struct Case
    {
        const char* failing;
        bool fatal;
        LogLevel level; // of the start's own failure line, when it writes one
        const char16_t* line;
    };
    // Config, Splash, SIMD and Profiler have no case: their fakes either return nothing or ignore
    // the scripted answer, so they cannot be made to fail.
    const Case cases[] = {
        {"FileMonitor.init", true, LogLevel::Info, nullptr},
        {"GDIPlus.init", true, LogLevel::Info, nullptr},
        {"MF.init", true, LogLevel::Warning,
         u"Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。"},
        {"MP3.init", false, LogLevel::Info, nullptr},
        {"FFT.init", false, LogLevel::Info, nullptr},
        {"Window.init", true, LogLevel::Error, u"ウィンドウの初期化でエラーが発生しました。"},
        {"Clipboard.init", false, LogLevel::Info, nullptr},
        {"Dialog.init", false, LogLevel::Info, nullptr},
        {"IME.init", false, LogLevel::Info, nullptr},
        {"Dragdrop.init", false, LogLevel::Info, nullptr},
        {"Cursor.init", false, LogLevel::Info, nullptr},
        {"Input.init", false, LogLevel::Info, nullptr},
        {"KinectV1.init", false, LogLevel::Info, nullptr},
        {"KinectV2.init", false, LogLevel::Info, nullptr},
        {"Sound.init", true, LogLevel::Info, nullptr},
        {"MediaPlayer.init", true, LogLevel::Info, nullptr},
        {"Graphics.init", true, LogLevel::Info, nullptr},
        {"Font.init", true, LogLevel::Info, nullptr},
        {"GUI.init", true, LogLevel::Info, nullptr},
        {"Effect.init", true, LogLevel::Info, nullptr},
    };
    for (const Case& c : cases)
    {
        test::TestEngine t;
        t.journal.answer(c.failing, false);
        EXPECT_EQ(t.start(), !c.fatal) << c.failing;
        // With "MF.init" failing, the first six entries are expected; with "MP3.init" failing, all
        // 24.
        EXPECT_EQ(StartCalls(t), c.fatal ? StartOrderUpTo(c.failing) : StartOrder) << c.failing;
        EXPECT_EQ(t.log.contains(LogLevel::Info, u"エンジンの初期化が完了しました。"), !c.fatal) << c.failing;
        if (c.line)
        {
            EXPECT_TRUE(t.log.contains(c.level, c.line)) << c.failing;
        }
    }
}
