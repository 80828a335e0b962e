/*
 * Wraps one non-blocking inotify queue and turns its raw records into FolderEvents. watch() hands
 * out the numbers that read() later puts in each event, so a caller needs its own map from number
 * to folder. Those numbers belong to the current queue: after reopen() the folders must be watched
 * again. File stamps are taken separately with stat and need no queue.
 */
#include "platform/system/DirectoryNotifier.hpp"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorv::platform {

namespace {

// IN_ONLYDIR makes adding a watch fail when the path is not a folder.
constexpr uint32_t WatchMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO | IN_DELETE |
                               IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FileStamp ReadFileStamp(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
    {
        // A failed stat gives the default stamp, so two stamps of a missing file compare equal.
        return {};
    }
    return {true, static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            static_cast<unsigned long long>(status.st_ino)};
}

DirectoryNotifier::DirectoryNotifier() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

DirectoryNotifier::~DirectoryNotifier()
{
    if (m_fd >= 0)
    {
        close(m_fd);
    }
}

bool DirectoryNotifier::reopen()
{
    if (m_fd >= 0)
    {
        close(m_fd);
    }
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return m_fd >= 0;
}

int DirectoryNotifier::watch(const std::string& folder)
{
    return m_fd < 0 ? -1 : inotify_add_watch(m_fd, folder.c_str(), WatchMask);
}

void DirectoryNotifier::unwatch(int watch)
{
    if (m_fd >= 0 && watch >= 0)
    {
        inotify_rm_watch(m_fd, watch);
    }
}

// Drains the queue in buffers of 64 KiB until the kernel has no more. Events are appended: the
// list is not cleared first, and those decoded before a failure stay in it.
bool DirectoryNotifier::read(std::vector<FolderEvent>& events)
{
    if (m_fd < 0)
    {
        return false;
    }
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;)
    {
        const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
        if (size < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            // An empty queue is the normal way out of the loop; other errors count as failure.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (size == 0)
        {
            return false;
        }
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= size;)
        {
            inotify_event header;
            std::memcpy(&header, buffer + offset, sizeof header);
            const char* name = buffer + offset + sizeof(inotify_event);
            // Advanced before the event is classified, because the continue below skips the rest
            // of the body. The kernel's length covers the name with its NUL padding: a 16-byte
            // header and a length of 16 move on by 32 bytes.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + header.len);
            FolderEvent event;
            event.watch = header.wd;
            // strnlen cuts off the padding, which would otherwise become part of the name.
            event.name = header.len ? std::string(name, strnlen(name, header.len)) : std::string();
            if (header.mask & IN_Q_OVERFLOW)
            {
                event.watch = -1;
                event.kind = FolderEventKind::Overflow;
            }
            else if (header.mask & (IN_DELETE_SELF | IN_MOVE_SELF))
            {
                event.kind = FolderEventKind::FolderGone;
            }
            else if (header.mask & (IN_DELETE | IN_MOVED_FROM))
            {
                event.kind = FolderEventKind::Removed;
            }
            else if (header.mask & (IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO))
            {
                event.kind = FolderEventKind::Modified;
            }
            else
            {
                // IN_IGNORED and the like: the end of a watch follows its
                // FolderGone or an unwatch.
                continue;
            }
            events.push_back(std::move(event));
        }
    }
}

} // namespace sorv::platform
