// Writes its working directory, its arguments and the descriptors it holds
// open above standard error, one item per line, to the file in argv[1],
// and "end" last.
#include "tests/platform/OpenDescriptorLines.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        return 2;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out)
    {
        return 3;
    }
    char cwd[PATH_MAX];
    std::fprintf(out, "cwd=%s\n", getcwd(cwd, sizeof(cwd)) ? cwd : "?");
    for (int i = 2; i < argc; ++i)
    {
        std::fprintf(out, "arg=%s\n", argv[i]);
    }
    sorv::test::WriteOpenDescriptorsAndEnd(out);
    std::fclose(out);
    return 0;
}
