#pragma once
// A file held under an exclusive advisory lock (flock) for as long as the
// lock lives: other processes that ask for the same lock learn that the
// file is in use. The file is opened without truncation and is not passed on
// to programs this process starts.

#include <string>

namespace sorv::platform {

class AdvisoryLock
{
public:
    enum class Outcome
    {
        Held,
        // Another open of the file holds the lock.
        InUse,
        // The file cannot be opened, or its file system takes no locks.
        Unavailable,
    };

    AdvisoryLock() = default;
    ~AdvisoryLock();
    AdvisoryLock(AdvisoryLock&& other) noexcept;
    AdvisoryLock& operator=(AdvisoryLock&& other) noexcept;
    AdvisoryLock(const AdvisoryLock&) = delete;
    AdvisoryLock& operator=(const AdvisoryLock&) = delete;

    // Creates the file when it is missing; never waits for the lock.
    Outcome tryLock(const std::string& path);

private:
    void release();

    int m_fd = -1;
};

} // namespace sorv::platform
