/*
 * Starts programs detached from the test and checks what reaches them, which error comes back when
 * a start fails, and that no child is left behind. The started program is not a child of the test,
 * so its end cannot be waited for; the tests wait for the report file the helper writes instead.
 */
#include "platform/system/Process.hpp"

#include "tests/support/HelperReport.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorv::platform;

namespace {

class SpawnDetachedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pid and the test name keep tests that run side by side in separate folders.
        m_folder = fs::temp_directory_path() / ("spawn-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "work dir");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

} // namespace

TEST_F(SpawnDetachedTest, ArgumentsStayWholeAndTheFolderIsTheOneAsked)
{
    const fs::path report = m_folder / "report.txt";
    // A shell on the way would split this at the semicolon and blanks and expand $HOME.
    const std::string tricky = "my \"best\" chart; rm -rf $HOME.txt";
    // A descriptor of ours that is not close-on-exec must not leak either.
    const int leaked = open("/dev/null", O_RDONLY);
    const SpawnResult result =
        SpawnDetached(PRINT_ARGS_HELPER, {report.string(), tricky, "", "two words"}, (m_folder / "work dir").string());
    // Open until after the spawn, so that a leak would show as an "fd=" line in the report.
    close(leaked);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_GT(result.pid, 0);
    const std::string text = sorv::test::WaitForHelperReport(report);
    EXPECT_EQ(text, "cwd=" + (m_folder / "work dir").string() + "\narg=" + tricky + "\narg=\narg=two words\nend\n");
}

TEST_F(SpawnDetachedTest, FailuresAreReportedNotLaunched)
{
    // A folder in place of the program exists but cannot be executed, hence EACCES rather than
    // ENOENT.
    const struct
    {
        std::string program;
        std::string folder;
        int error;
    } cases[] = {
        {(m_folder / "missing").string(), m_folder.string(), ENOENT},
        {PRINT_ARGS_HELPER, (m_folder / "no such folder").string(), ENOENT},
        {m_folder.string(), m_folder.string(), EACCES},
    };
    for (const auto& c : cases)
    {
        const SpawnResult result = SpawnDetached(c.program, {}, c.folder);
        EXPECT_FALSE(result.started) << c.program;
        EXPECT_EQ(result.error, c.error) << c.program;
        EXPECT_EQ(result.pid, 0);
    }
}

TEST_F(SpawnDetachedTest, LeavesNoZombie)
{
    const fs::path report = m_folder / "report.txt";
    ASSERT_TRUE(SpawnDetached(PRINT_ARGS_HELPER, {report.string()}, m_folder.string()).started);
    sorv::test::WaitForHelperReport(report); // the helper has run to its end
    // Neither the middle process nor the program is our child: nothing to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // A child still running would have made waitpid return 0; ECHILD means there is none at all.
    EXPECT_EQ(errno, ECHILD);
}

TEST(FindInPath, FindsTheFirstCandidateThatExists)
{
    EXPECT_EQ(FindInPath({"no-such-program-here", "sh"}).empty(), false);
    EXPECT_TRUE(FindInPath({"no-such-program-here"}).empty());
}
