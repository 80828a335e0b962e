/*
 * Wraps chdir, so relative paths resolve from the new directory process-wide.
 */
#include "platform/system/WorkingDirectory.hpp"

#include <unistd.h>

namespace sorv::platform {

bool SetWorkingDirectory(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

} // namespace sorv::platform
