/*
 * Rules out embedded paths before the platform, given the path as UTF-8, is asked.
 */
#include "engine/core/ProgramFile.hpp"

#include "engine/core/FileSystem.hpp"
#include "platform/system/ProgramAccess.hpp"

namespace sorv::FileSystem {

bool IsExecutableFile(const FilePath& path)
{
    return !IsEmbedded(path) && platform::IsRunnableFile(ToUTF8(path));
}

} // namespace sorv::FileSystem
