/*
 * Checks how command lines are split, how programs and the browser are started, and how the local
 * IPv4 address is looked up and kept. The process tests start a real helper program, which writes
 * its working directory and arguments to a report file, and compare that text. The URL tests put a
 * fake launcher, which passes its arguments to the same helper, into a PATH of their own and move
 * the launch clock by hand. The report arrives from another process, so it is waited for before it
 * is read or deleted.
 */
#include "engine/core/System.hpp"
#include "engine/core/WindowsCommandLine.hpp"
#include "engine/services/CInternet.hpp"
#include "engine/services/CNetwork.hpp"

#include "tests/support/HelperReport.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorv;

namespace {

// A temporary folder of the test, with a copy of the helper program in a
// folder of its own so that its working directory can be told apart.
class ProcessFolder : public testing::Test
{
protected:
    // The blank in "bin dir" is deliberate: a start that splits the program path at blanks would
    // not find the helper.
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("process-" + std::to_string(getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "bin dir");
        fs::copy_file(PRINT_ARGS_HELPER, m_folder / "bin dir" / "helper");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    String helper() const { return FromUTF8((m_folder / "bin dir" / "helper").string()); }

    fs::path m_folder;
};

} // namespace

TEST(WindowsCommandLine, SplitsAsTheQuotingRulesSay)
{
    const struct
    {
        const char16_t* line;
        std::vector<String> arguments;
    } cases[] = {
        {u" \"C:/charts/my chart.txt\"", {u"C:/charts/my chart.txt"}},
        {u"a  b\tc", {u"a", u"b", u"c"}},
        {u"\"\"", {u""}},
        {u"say\\\"hi\\\" x", {u"say\"hi\"", u"x"}},
        {u"\"a \"\"quoted\"\" word\"", {u"a \"quoted\" word"}},
        {u"C:\\dir\\ \"tail\\\\\"", {u"C:\\dir\\", u"tail\\"}},
        {u"ab\"c d\"e", {u"abc de"}},
        {u"   ", {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SplitWindowsCommandLine(c.line), c.arguments) << ToUTF8(c.line);
    }
}

TEST_F(ProcessFolder, ArgumentsArriveWholeInTheProgramsFolder)
{
    const std::string report = (m_folder / "report.txt").string();
    // Holds blanks and quotes, so it arrives as one argument only if nothing splits or unquotes it
    // on the way. The list form takes the arguments as they are, without quoting by the caller.
    const std::string tricky = "my \"best\" chart.txt";
    const ProcessInfo info = System::StartProcess(helper(), std::vector<String>{FromUTF8(report), FromUTF8(tricky)});
    ASSERT_TRUE(info.isValid());
    EXPECT_GT(info.processId(), 0);
    EXPECT_EQ(test::WaitForHelperReport(report),
              "cwd=" + (m_folder / "bin dir").string() + "\narg=" + tricky + "\nend\n");
    // The program is detached: nothing of it is left for us to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means that there is no child at all. A child still running would have made waitpid
    // return 0, and an ended one its process ID.
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessFolder, CommandLineFormQuotesAPathWithBlanksAndQuotes)
{
    const std::string report = (m_folder / "report.txt").string();
    // Without the C++ escapes the line has two quoted parts, the report path and "my \"best\"
    // chart.txt", so the helper must see two arguments, the second with plain quotes.
    const String line = FromUTF8(" \"" + report + "\" \"my \\\"best\\\" chart.txt\"");
    ASSERT_TRUE(System::StartProcess(helper(), line).isValid());
    EXPECT_EQ(test::WaitForHelperReport(report),
              "cwd=" + (m_folder / "bin dir").string() + "\narg=my \"best\" chart.txt\nend\n");
}

TEST_F(ProcessFolder, ARelativeProgramPathIsTakenFromTheWorkingDirectory)
{
    const std::string report = (m_folder / "report.txt").string();
    // The program path is relative to this folder, yet the helper must run in its own. The path
    // therefore has to be resolved before the working directory changes, or "bin dir/helper" would
    // be looked for inside "bin dir".
    const test::WorkingDirectoryScope inFolder(m_folder);
    ASSERT_TRUE(System::StartProcess(u"bin dir/helper", std::vector<String>{FromUTF8(report)}).isValid());
    EXPECT_EQ(test::WaitForHelperReport(report), "cwd=" + (m_folder / "bin dir").string() + "\nend\n");
}

TEST_F(ProcessFolder, AProgramThatCannotStartGivesAnInvalidInfoAndALine)
{
    // In the first case the folder exists and the program does not; in the second the folder that
    // would become the working directory is missing too.
    const String cases[] = {
        FromUTF8((m_folder / "missing").string()),
        FromUTF8((m_folder / "no such folder" / "helper").string()),
    };
    for (const String& path : cases)
    {
        // A new capture for each path, so that a line from the previous case cannot count.
        test::LogCapture log;
        const ProcessInfo info = System::StartProcess(path, String(u" \"x\""));
        EXPECT_FALSE(info.isValid()) << ToUTF8(path);
        EXPECT_EQ(info.processId(), 0);
        EXPECT_TRUE(log.contains(LogLevel::Fail, path)) << ToUTF8(path);
    }
}

// With the clock in milliseconds, the launch at 5000 blocks 5500 and 5999, and 6000 is allowed
// because a full 1000 has passed. The next second counts from 6000: 6999 is refused and 7000
// allowed.
TEST(BrowserLaunch, AtMostOncePerSecond)
{
    uint64 now = 5000;
    // The clock captures now by reference, so changing the variable moves the component's time.
    CInternet internet([&now] { return now; });
    EXPECT_TRUE(internet.allowBrowserLaunch());
    now += 500;
    EXPECT_FALSE(internet.allowBrowserLaunch());
    now += 499;
    EXPECT_FALSE(internet.allowBrowserLaunch());
    now += 1;
    EXPECT_TRUE(internet.allowBrowserLaunch());
    // A refused call does not restart the second.
    now += 999;
    EXPECT_FALSE(internet.allowBrowserLaunch());
    now += 1;
    EXPECT_TRUE(internet.allowBrowserLaunch());
}

namespace {

// An engine whose internet component runs on a test clock, and a PATH that
// holds only the test's folder, where a fake launcher may be placed.
class OpenURLTest : public ProcessFolder
{
protected:
    void SetUp() override
    {
        // Comes first, since the PATH folder is created inside m_folder.
        ProcessFolder::SetUp();
        const char* path = std::getenv("PATH");
        // getenv gives null for an unset variable, from which a std::string must not be built.
        m_savedPath = path ? path : "";
        fs::create_directories(m_folder / "path");
        setenv("PATH", (m_folder / "path").c_str(), 1);
        engine.factories.set<ISorvantInternet>([this] { return new CInternet([this] { return now; }); });
        engine.create();
    }
    void TearDown() override
    {
        // PATH belongs to the whole process, so later tests would otherwise search a folder that
        // no longer exists.
        setenv("PATH", m_savedPath.c_str(), 1);
        ProcessFolder::TearDown();
    }

    // A launcher named `name` that records its arguments through the helper.
    void placeLauncher(const std::string& name)
    {
        const fs::path script = m_folder / "path" / name;
        // The single quotes keep paths with blanks whole, and "$@" passes on each argument
        // unsplit, so the report shows exactly what the launcher was given.
        std::ofstream(script) << "#!/bin/sh\nexec '" << PRINT_ARGS_HELPER << "' '" << (m_folder / "report.txt").string()
                              << "' \"$@\"\n";
        // A script without execute permission could not be started.
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string report() const { return test::WaitForHelperReport(m_folder / "report.txt"); }

    // Read by the clock lambda from SetUp. Declared before engine and so destroyed after it, which
    // keeps the variable alive as long as the component that reads it.
    uint64 now = 10000;
    test::TestEngine engine;
    std::string m_savedPath;
};

} // namespace

TEST_F(OpenURLTest, OtherSchemesAreRefusedWithoutALaunch)
{
    placeLauncher("xdg-open");
    for (const char16_t* url : {u"ftp://example.org/", u"HTTP://example.org/", u"Https://example.org/",
                                u"file:///etc/passwd", u"-http://x", u""})
    {
        EXPECT_FALSE(System::OpenURL(url)) << ToUTF8(url);
    }
    // None of them used up the second either.
    EXPECT_TRUE(System::OpenURL(u"https://example.org/a b"));
    const std::string text = report();
    EXPECT_NE(text.find("\narg=https://example.org/a b\nend\n"), std::string::npos) << text;
}

TEST_F(OpenURLTest, LaunchesAreLimitedToOnePerSecond)
{
    placeLauncher("xdg-open");
    // Each launch is waited for, so that no launcher is left writing into
    // the folder when it is removed.
    EXPECT_TRUE(System::OpenURL(u"http://example.org/first"));
    EXPECT_NE(report().find("\narg=http://example.org/first\nend\n"), std::string::npos);
    // Otherwise the second report() could return the text of the first launch.
    fs::remove(m_folder / "report.txt");
    // The first launch was at 10000, so 10500 is refused and 11000 is allowed.
    now += 500;
    EXPECT_FALSE(System::OpenURL(u"http://example.org/refused"));
    now += 500;
    EXPECT_TRUE(System::OpenURL(u"http://example.org/second"));
    EXPECT_NE(report().find("\narg=http://example.org/second\nend\n"), std::string::npos);
}

TEST_F(OpenURLTest, FallsBackToGioOpen)
{
    // With xdg-open absent from PATH the launch moves on to gio, which needs the word open before
    // the URL.
    placeLauncher("gio");
    EXPECT_TRUE(System::OpenURL(u"http://example.org/"));
    const std::string text = report();
    EXPECT_NE(text.find("\narg=open\narg=http://example.org/\nend\n"), std::string::npos) << text;
}

TEST_F(OpenURLTest, NoLauncherGivesFalseAndALine)
{
    EXPECT_FALSE(System::OpenURL(u"http://example.org/"));
    EXPECT_TRUE(engine.log.contains(LogLevel::Fail, u"xdg-open"));
}

// Runs once with an address and once with none. The empty result must be kept as well, so a lookup
// that found nothing is not repeated.
TEST(Network, TheAddressSourceIsAskedOnceWhateverItFinds)
{
    for (const std::optional<platform::IPv4Bytes> found :
         {std::optional<platform::IPv4Bytes>(platform::IPv4Bytes{192, 168, 1, 20}),
          std::optional<platform::IPv4Bytes>()})
    {
        int asked = 0;
        CNetwork network(
            [&]
            {
                ++asked;
                return found;
            });
        const Optional<IPv4Address>& first = network.getLocalIPv4();
        // The second call must return the same stored object, and the count below shows that it
        // did not ask the source again.
        EXPECT_EQ(&network.getLocalIPv4(), &first);
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(first.hasValue(), found.has_value());
        if (found)
        {
            EXPECT_EQ(first.value(), (IPv4Address{192, 168, 1, 20}));
        }
    }
}
