#include "platform/system/WorkingDirectory.hpp"

#include <unistd.h>

#include <filesystem>

namespace sorv::platform {

bool SetWorkingDirectory(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

std::string CurrentWorkingDirectory()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

} // namespace sorv::platform
