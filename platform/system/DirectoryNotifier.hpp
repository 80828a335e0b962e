#pragma once
// Change notification for folders (inotify), read without blocking: the
// caller polls it from its own loop, so no thread is needed.

#include <string>
#include <vector>

namespace sorv::platform {

enum class FolderEventKind
{
    // A name was created, written, or moved in.
    Modified,
    // A name was deleted or moved out.
    Removed,
    // The watched folder itself was deleted or moved: its watch has ended.
    FolderGone,
    // The kernel dropped events: whatever the watches cover may have changed.
    Overflow,
};

struct FolderEvent
{
    // The watch the event belongs to; -1 for an overflow.
    int watch = -1;
    // The name inside the folder; empty for events of the folder itself.
    std::string name;
    FolderEventKind kind = FolderEventKind::Modified;
};

// What a file looks like on disk, to tell whether it changed while its
// events were lost.
struct FileStamp
{
    bool exists = false;
    long long size = 0;
    long long modifiedNanoseconds = 0;
    unsigned long long inode = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp ReadFileStamp(const std::string& path);

class DirectoryNotifier
{
public:
    DirectoryNotifier();
    ~DirectoryNotifier();
    DirectoryNotifier(const DirectoryNotifier&) = delete;
    DirectoryNotifier& operator=(const DirectoryNotifier&) = delete;

    // False when the notification queue could not be created.
    bool isOpen() const noexcept { return m_fd >= 0; }
    // Closes the queue, which ends every watch, and opens a new one.
    [[nodiscard]] bool reopen();

    // A watch of the folder's direct entries; -1 when it cannot be watched.
    int watch(const std::string& folder);
    void unwatch(int watch);

    // Every event queued since the last call, at once. False when the queue
    // could not be read (its events are lost; reopen it).
    [[nodiscard]] bool read(std::vector<FolderEvent>& events);

private:
    int m_fd = -1;
};

} // namespace sorv::platform
