/*
 * Creates the file with O_EXCL, tries again when a signal interrupts the open, and gives the
 * descriptor to a PosixFile.
 */
#include "platform/system/ExclusiveFile.hpp"

#include <cerrno>
#include <fcntl.h>

namespace sorv::platform {

PosixFile CreateExclusiveFile(const std::string& path)
{
    int fd;
    do
    {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? PosixFile() : PosixFile::Adopt(fd);
}

} // namespace sorv::platform
