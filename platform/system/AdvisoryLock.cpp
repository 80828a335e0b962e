/*
 * Holds an exclusive flock for as long as its descriptor stays open, with -1 in m_fd meaning no
 * lock. Moving hands the descriptor over, so just one object closes it.
 */
#include "platform/system/AdvisoryLock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace sorv::platform {

AdvisoryLock::~AdvisoryLock()
{
    release();
}

AdvisoryLock::AdvisoryLock(AdvisoryLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1))
{
}

AdvisoryLock& AdvisoryLock::operator=(AdvisoryLock&& other) noexcept
{
    if (this != &other)
    {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void AdvisoryLock::release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

AdvisoryLock::Outcome AdvisoryLock::tryLock(const std::string& path)
{
    // A lock already held is given up first, even when the new attempt then fails.
    release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        m_fd = fd;
        return Outcome::Held;
    }
    // Read before close, which may overwrite errno.
    const bool inUse = errno == EWOULDBLOCK;
    ::close(fd);
    return inUse ? Outcome::InUse : Outcome::Unavailable;
}

} // namespace sorv::platform
