/*
 * Runs the real logger on real files and reads back the HTML page and the standard error output.
 * In the LogFile tests the static Logger functions reach the CLogger held by the engine, which
 * appends to a page in the current folder. The LogFileStart tests make a CLogger themselves to
 * check its start: a missing message table, a page that cannot be opened, and two runs in one
 * folder. The page name is relative, so the working directory has to be set before init. The
 * footer is written when the logger is destroyed, so a test that looks at the end of the page must
 * destroy it first.
 */
#include "engine/core/CConfig.hpp"
#include "engine/core/CLogger.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace sorv;

namespace {

// An engine of a configuration and a real logger only, in a folder of its
// own, where the logger writes "core_tests_log.html".
class LogFile : public ::testing::Test
{
protected:
    // The start is done here and not in a constructor because ASSERT_TRUE returns from the
    // function it is in, which a constructor does not allow. A failure here also keeps the test
    // body from running.
    void SetUp() override
    {
        ComponentFactories factories;
        factories.set<ISorvantConfig, CConfig>();
        factories.set<ISorvantLogger, CLogger>();
        engine = std::make_unique<SorvantEngine>(factories);
        ASSERT_TRUE(SorvantEngine::GetLogger()->init());
    }

    // The page as written so far (each paragraph reaches the file at once).
    std::string page() const { return test::ReadFileBytes(folder / "core_tests_log.html"); }
    // Destroying the engine takes the logger with it and finishes the page. The folder stays, so
    // page() still works afterwards.
    void close() { engine.reset(); }

    // The order of these members matters. The folder has to exist before scope enters it, and the
    // engine, declared last, is destroyed first, while the working directory is still the scratch
    // folder.
    std::filesystem::path folder = test::NewScratchFolder();
    test::WorkingDirectoryScope scope{folder};
    std::unique_ptr<SorvantEngine> engine;
};

} // namespace

TEST_F(LogFile, WritesTheDefaultLevelsToThePageAndTheDebuggerOutput)
{
    // The copy for the debugger arrives on standard error here. The capture covers just the two
    // writes, so the comparison with the single line "[info]shown" also proves that the Debug line
    // is absent.
    testing::internal::CaptureStderr();
    Logger::Write(LogLevel::Info, u"shown");
    Logger::Write(LogLevel::Debug, u"hidden");
    const std::string debugger = testing::internal::GetCapturedStderr();
    EXPECT_EQ(debugger, "[info]shown\n");
    EXPECT_NE(page().find("<p class=\"info\">shown</p>\n"), std::string::npos);
    EXPECT_EQ(page().find("hidden"), std::string::npos);
}

TEST_F(LogFile, MessagesAndEscapedTextGoInParagraphsOfTheirLevel)
{
    Logger::WriteMessage(LogLevel::Info, 2);
    Logger::Write(LogLevel::Warning, u"<tag> & \"q\"");
    // Message 44 is a template filled with the path and the number. Escaping comes after the
    // filling, which is why the quotes of the template itself also turn into entities below.
    Logger::WriteMessage(LogLevel::Fail, 44, String(u"a<b>.ini"), 7);
    const std::string text = page();
    EXPECT_NE(text.find("<p class=\"info\">メインスレッドを開始しました。</p>\n"), std::string::npos);
    EXPECT_NE(text.find("<p class=\"warning\">&lt;tag&gt; &amp; &quot;q&quot;</p>\n"), std::string::npos);
    const std::string iniLine = "INIReader &quot;a&lt;b&gt;.ini&quot;(7): error: unmatched &apos;[&apos;";
    EXPECT_NE(text.find("<p class=\"fail\">" + iniLine + "</p>"), std::string::npos);
    // GetMessage answers the template as it stands, with its placeholders unfilled.
    EXPECT_EQ(String(Logger::GetMessage(154)), u"TEST{2}_{1}_{0}");
    EXPECT_EQ(String(Logger::GetMessage(153)), u"ダウンロードスレッドを中断しました。");
}

TEST_F(LogFile, RawLinesGoAsTheyStandAndOnceIdsAreShared)
{
    // Raw text gets neither a paragraph nor escaping, and ends with a carriage return and line
    // feed where a paragraph ends with a line feed alone.
    Logger::WriteRaw(u"<hr width=\"76%\">");
    Logger::WriteOnce(LogLevel::Info, 40, u"first under 40");
    // Dropped because id 40 has been used, although both level and text differ. The id alone
    // decides, so callers must not share one by accident.
    Logger::WriteOnce(LogLevel::Warning, 40, u"second under 40");
    Logger::WriteOnce(LogLevel::Info, 41, u"first under 41");
    const std::string text = page();
    EXPECT_NE(text.find("<hr width=\"76%\">\r\n"), std::string::npos);
    EXPECT_NE(text.find("first under 40"), std::string::npos);
    EXPECT_EQ(text.find("second under 40"), std::string::npos);
    EXPECT_NE(text.find("first under 41"), std::string::npos);
}

TEST_F(LogFile, TheOutputLevelComesFromTheConfigurationOnly)
{
    ISorvantConfig* config = SorvantEngine::GetConfig();
    // These are the defaults, as no test here has set anything yet. They are kept as text, and
    // level 1 hides Debug.
    EXPECT_EQ(config->get(u"Logger.OutputLevel"), u"1");
    EXPECT_EQ(config->get(u"Logger.MaxImageSize"), u"256");
    EXPECT_EQ(config->get(u"Logger.ImageQuality"), u"75");
    EXPECT_EQ(config->get(u"Logger.bAsciiArt"), u"true");
    // A level of 3 is refused and the old one stays in force, so the Debug line that follows is
    // still hidden.
    EXPECT_FALSE(config->setInt(u"Logger.OutputLevel", 3));
    Logger::Write(LogLevel::Debug, u"still hidden");
    // Hexadecimal text is accepted, so "0x2" sets level 2. The logger follows at the next write,
    // without a new init.
    EXPECT_TRUE(config->set(u"Logger.OutputLevel", u"0x2"));
    Logger::Write(LogLevel::Debug, u"now shown");
    // Level 0 drops Info but keeps Script.
    EXPECT_TRUE(config->setInt(u"Logger.OutputLevel", 0));
    Logger::Write(LogLevel::Info, u"info hidden at 0");
    Logger::Write(LogLevel::Script, u"script shown at 0");
    Logger::Write(static_cast<LogLevel>(9), u"out of range");
    const std::string text = page();
    EXPECT_EQ(text.find("still hidden"), std::string::npos);
    EXPECT_NE(text.find("<p class=\"debug\">now shown</p>"), std::string::npos);
    EXPECT_EQ(text.find("info hidden at 0"), std::string::npos);
    EXPECT_NE(text.find("script shown at 0"), std::string::npos);
    EXPECT_EQ(text.find("out of range"), std::string::npos); // written as Debug, filtered at 0
}

TEST_F(LogFile, ThePageStartsWithTheMarkAndEndsWithTheCredits)
{
    Logger::Write(LogLevel::Error, u"last words");
    // Without this the page would still lack its credits and closing tags.
    close();
    const std::string text = page();
    // A search backwards from position 0 can match only at the start, so this checks the beginning
    // of the page: the UTF-8 mark, then the doctype.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<!DOCTYPE html>\n<html lang=\"ja\">", 0), 0u);
    EXPECT_NE(text.find("<title>core_tests Log</title>"), std::string::npos);
    EXPECT_NE(text.find("<h2>core_tests Log</h2>"), std::string::npos);
    // The credits come after the last line logged. A missing line would give npos, which is not
    // smaller than any position, so that fails too.
    EXPECT_LT(text.find("last words"), text.find("<p class=\"c0\">"));
    // The two closing tags and the line feed between them are 7 + 1 + 7 = 15 characters.
    EXPECT_EQ(text.substr(text.size() - 15), "</body>\n</html>");
    // After the logger is gone, lines are not written into its page.
    Logger::Write(LogLevel::Error, u"after the end");
    EXPECT_EQ(page().find("after the end"), std::string::npos);
}

TEST(LogFileStart, AMissingMessageTableFailsTheStartWithItsLine)
{
    test::WorkingDirectoryScope scope(test::NewScratchFolder());
    {
        // The inner block ends the logger before the page is read.
        CLogger logger;
        logger.useMessageTable(u"missing_messages.txt");
        // The page is opened before the table is read, so the failure can still be written into
        // it. Later lines are dropped, as the logger did not become ready.
        EXPECT_FALSE(logger.init());
        logger.write(LogLevel::Error, u"dropped: not ready");
    }
    const std::string text = test::ReadFileBytes("core_tests_log.html");
    // This text cannot come from the message table, as that is what could not be found.
    EXPECT_NE(text.find("<p class=\"error\">Log messages not found</p>\r\n"), std::string::npos);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
}

TEST(LogFileStart, APageThatCannotBeOpenedKeepsTheStandardErrorCopyAndSaysWhyOnce)
{
    const std::filesystem::path folder = test::NewScratchFolder();
    test::WorkingDirectoryScope scope(folder);
    // Even for root, a folder in the page's place cannot be opened as a file.
    std::filesystem::create_directory(folder / "core_tests_log.html");
    CLogger logger;
    // Covers init and both writes, so the notice is counted over all of them.
    testing::internal::CaptureStderr();
    // A page that cannot be opened does not fail the start; a missing message table does.
    EXPECT_TRUE(logger.init());
    logger.write(LogLevel::Error, u"kept on standard error");
    logger.write(LogLevel::Info, u"this one too");
    const std::string debugger = testing::internal::GetCapturedStderr();
    const std::string why = "[fail]ログファイル core_tests_log.html を作成できません (Is a directory)。"
                            "ログは標準エラー出力にのみ書かれます。\n";
    EXPECT_NE(debugger.find(why), std::string::npos) << debugger;
    // The first and the last match are at the same place only if the text occurs once.
    EXPECT_EQ(debugger.find(why), debugger.rfind(why)) << "said once";
    const std::string copies = "[error]kept on standard error\n[info]this one too\n";
    // Compares the tail of the output with the two copies. The minimum keeps substr from throwing
    // when less was captured, and the comparison then fails with the output shown.
    EXPECT_EQ(debugger.substr(debugger.size() - std::min(debugger.size(), copies.size())), copies) << debugger;
    EXPECT_EQ(String(logger.getMessage(2)), u"メインスレッドを開始しました。");
}

TEST(LogFileStart, ASecondRunInTheSameFolderWritesAPageOfItsOwnAndBothStayWhole)
{
    test::WorkingDirectoryScope scope(test::NewScratchFolder());
    // Held by pointers so that the test can end the two loggers at chosen points while the scope
    // lives on.
    auto first = std::make_unique<CLogger>();
    ASSERT_TRUE(first->init());
    first->write(LogLevel::Error, u"first run, before");
    testing::internal::CaptureStderr();
    auto second = std::make_unique<CLogger>();
    ASSERT_TRUE(second->init());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[warning]ログファイル core_tests_log.html は別の実行が使っています。"
                        "この実行のログは core_tests_log_2.html に書かれます。\n"),
              std::string::npos)
        << said;
    second->write(LogLevel::Error, u"second run");
    // Written after the second logger has started and written, to show that the first page is
    // still intact and in use.
    first->write(LogLevel::Error, u"first run, after");
    // Both have to be gone before the pages are read, as each writes its footer on destruction.
    second.reset();
    first.reset();

    const std::string firstPage = test::ReadFileBytes("core_tests_log.html");
    const std::string secondPage = test::ReadFileBytes("core_tests_log_2.html");
    for (const std::string* page : {&firstPage, &secondPage})
    {
        EXPECT_EQ(page->rfind("\xEF\xBB\xBF<!DOCTYPE html>", 0), 0u);
        // The closing tag is 7 characters long. As find gives the first match, a second footer
        // earlier in the page would fail this.
        EXPECT_EQ(page->find("</html>"), page->size() - 7) << "one footer, at the end";
    }
    EXPECT_NE(firstPage.find("first run, before"), std::string::npos);
    EXPECT_NE(firstPage.find("first run, after"), std::string::npos);
    EXPECT_EQ(firstPage.find("second run"), std::string::npos);
    EXPECT_NE(secondPage.find("second run"), std::string::npos);
    EXPECT_EQ(secondPage.find("first run"), std::string::npos);

    // Once both runs are over, the next takes the first page again.
    CLogger third;
    ASSERT_TRUE(third.init());
    third.write(LogLevel::Error, u"third run");
    // Read while the third logger is still alive, so the line must have reached the file already.
    EXPECT_NE(test::ReadFileBytes("core_tests_log.html").find("third run"), std::string::npos);
}

TEST_F(LogFile, LinesFromSeveralThreadsStayWhole)
{
    constexpr int threads = 4;
    constexpr int linesPerThread = 100;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
    {
        // The number is captured by value, since the loop goes on changing t while the thread
        // runs.
        writers.emplace_back(
            [t]
            {
                for (int i = 0; i < linesPerThread; ++i)
                {
                    Logger::Write(LogLevel::Warning, FormatWith(u"thread {} line {}", t, i));
                }
            });
    }
    for (std::thread& writer : writers)
    {
        // All lines must be written before the page is read, and destroying a thread that was not
        // joined would end the program.
        writer.join();
    }
    const std::string text = page();
    for (int t = 0; t < threads; ++t)
    {
        for (int i = 0; i < linesPerThread; ++i)
        {
            const std::string paragraph =
                "<p class=\"warning\">thread " + std::to_string(t) + " line " + std::to_string(i) + "</p>\n";
            EXPECT_NE(text.find(paragraph), std::string::npos) << paragraph;
        }
    }
}
