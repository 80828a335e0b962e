/*
 * Lets a helper program restart itself and compares the report of its second start with what was
 * asked, then checks the merging of environment entries on its own. The first test forks because a
 * restart replaces the running process: the child becomes the helper, and its pid has to last into
 * the report.
 */
#include "platform/system/ProgramRestart.hpp"

#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using sorv::platform::EnvironmentWith;

TEST(ProgramRestart, TheNewStartIsTheSameProcessWithItsArgumentsInTheStartFolderAndNothingElseOpen)
{
    const std::filesystem::path folder = sorv::test::NewScratchFolder();
    std::filesystem::create_directories(folder / "start dir");
    const std::string report = (folder / "report.txt").string();
    const std::string tricky = "my \"best\" chart; rm -rf $HOME.txt";
    const std::string startDir = (folder / "start dir").string();
    const pid_t child = fork();
    if (child == 0)
    {
        // An inherited RESTARTED would make the helper take its first start for the second.
        unsetenv("RESTARTED");
        execl(RESTART_HELPER, RESTART_HELPER, report.c_str(), startDir.c_str(), tricky.c_str(), "", "two words",
              static_cast<char*>(nullptr));
        // Reached only if execl fails; 127 then fails the status check below.
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // The restart keeps the pid, so this waits for the second start too, and the report is
    // complete afterwards.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sorv::test::ReadFileBytes(report);
    EXPECT_EQ(sorv::test::ReadFileBytes(report), "pid=" + std::to_string(child) + "\ncwd=" + startDir +
                                                     "\narg=" + tricky +
                                                     "\narg=\narg=two words\nRESTARTED=1\n"
                                                     "RESTART_MARK=new\nend\n");
}

TEST(ProgramRestart, AddedEntriesTakeThePlaceOfTheirNames)
{
    char path[] = "PATH=/bin";
    char mark[] = "MARK=old";
    char markLike[] = "MARKER=kept";
    char empty[] = "EMPTY=";
    // Names are compared whole: MARK=new removes MARK=old but not MARKER=kept. Added entries go to
    // the end.
    char* const environment[] = {path, mark, markLike, empty, nullptr};
    const struct
    {
        std::vector<std::string> added;
        std::vector<std::string> result;
    } cases[] = {
        {{}, {"PATH=/bin", "MARK=old", "MARKER=kept", "EMPTY="}},
        {{"MARK=new"}, {"PATH=/bin", "MARKER=kept", "EMPTY=", "MARK=new"}},
        {{"NEW=1", "EMPTY=full"}, {"PATH=/bin", "MARK=old", "MARKER=kept", "NEW=1", "EMPTY=full"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EnvironmentWith(environment, c.added), c.result);
    }
    EXPECT_EQ(EnvironmentWith(nullptr, {"A=1"}), std::vector<std::string>{"A=1"});
}

} // namespace
