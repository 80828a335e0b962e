// Writes its working directory, its arguments and the descriptors it holds
// open above standard error, one item per line, to the file in argv[1],
// and "end" last.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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
    const int own = fileno(out);
    if (DIR* fds = opendir("/proc/self/fd"))
    {
        const int listing = dirfd(fds);
        while (const dirent* entry = readdir(fds))
        {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own && fd != listing)
            {
                std::fprintf(out, "fd=%d\n", fd);
            }
        }
        closedir(fds);
    }
    std::fprintf(out, "end\n");
    std::fclose(out);
    return 0;
}
