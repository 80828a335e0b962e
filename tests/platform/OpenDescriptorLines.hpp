#pragma once
// The helper programs' report of the descriptors they hold open above
// standard error: "fd=N" a line, then "end".

#include <cstdio>
#include <cstdlib>
#include <dirent.h>

namespace sorv::test {

inline void WriteOpenDescriptorsAndEnd(FILE* out)
{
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
}

} // namespace sorv::test
