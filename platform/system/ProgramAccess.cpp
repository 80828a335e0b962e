#include "platform/system/ProgramAccess.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace sorv::platform {

bool IsRunnableFile(const std::string& path)
{
    struct stat info
    {
    };
    // access() alone lets a folder pass (its execute bit means "search").
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace sorv::platform
