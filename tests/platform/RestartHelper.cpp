// The program the restart test starts as "restart_helper REPORT START_DIR
// arguments...". Its first start (no RESTARTED in the environment) opens
// a descriptor that is not close-on-exec, sets RESTART_MARK=old, moves to
// "/" and starts itself again through RestartThisProgram in START_DIR with
// RESTARTED=1 and RESTART_MARK=new. The new start writes its pid, working
// directory, arguments, the two variables and the descriptors it holds
// above standard error to REPORT, one item per line, and "end" last; a
// first start that could not restart writes "failed: " and the reason.
#include "platform/system/ProgramRestart.hpp"
#include "tests/platform/OpenDescriptorLines.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        return 2;
    }
    if (std::getenv("RESTARTED") == nullptr)
    {
        static_cast<void>(open("/dev/null", O_RDONLY));
        setenv("RESTART_MARK", "old", 1);
        if (chdir("/") != 0)
        {
            return 4;
        }
        const std::string reason = sorv::platform::RestartThisProgram(argv[2], {"RESTARTED=1", "RESTART_MARK=new"});
        if (FILE* out = std::fopen(argv[1], "wb"))
        {
            std::fprintf(out, "failed: %s\n", reason.c_str());
            std::fclose(out);
        }
        return 3;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
    {
        return 3;
    }
    char cwd[PATH_MAX];
    std::fprintf(out, "pid=%d\ncwd=%s\n", static_cast<int>(getpid()), getcwd(cwd, sizeof(cwd)) ? cwd : "?");
    for (int i = 3; i < argc; ++i)
    {
        std::fprintf(out, "arg=%s\n", argv[i]);
    }
    std::fprintf(out, "RESTARTED=%s\nRESTART_MARK=%s\n", std::getenv("RESTARTED"), std::getenv("RESTART_MARK"));
    sorv::test::WriteOpenDescriptorsAndEnd(out);
    std::fclose(out);
    return 0;
}
