#pragma once
// The file monitor over the platform's folder notification. Each monitored
// file's folder is watched (a monitored folder is watched itself too), and
// every monitored file keeps its last change until it is taken. A symbolic
// link is monitored together with its target.

#include "engine/core/HandleManager.hpp"
#include "engine/core/ISorvantFileMonitor.hpp"
#include "platform/system/DirectoryNotifier.hpp"

#include <unordered_map>

namespace sorv {

struct FileMonitorData
{
    // The watched folder, ending with "/"; "" for the null data.
    String folderKey;
    // The full path (a folder's with its "/"); "" for the null data.
    String path;
    // For a symbolic link, its target's folder and full path, watched as
    // well; "" otherwise.
    String targetFolderKey;
    String targetPath;
};

class CFileMonitor : public ISorvantFileMonitor
{
public:
    CFileMonitor();
    ~CFileMonitor() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 create(const String& path) override;
    void release(uint32 id) override;
    void update() override;
    bool hasChanged(uint32 id) override;
    FileAction takeChange(uint32 id) override;
    String getPath(uint32 id) override;

private:
    struct MonitoredFile
    {
        uint32 references = 0;
        FileAction action = FileAction::None;
        // How it looked when last seen, for the comparison after lost events.
        platform::FileStamp snapshot;
    };
    struct Watcher
    {
        // -1 while the folder cannot be watched (missing, or its watch ended).
        int watch = -1;
        std::unordered_map<String, MonitoredFile> files;
    };

    // The monitored file's record; null when it is not monitored.
    MonitoredFile* find(const String& folderKey, const String& path);
    void registerFile(const String& folderKey, const String& path);
    void unregisterFile(const String& folderKey, const String& path);
    // The file and, for a link, its target.
    void unregisterAll(const FileMonitorData& data);
    // Watches what the monitored path names now when it is a link (and
    // stops watching what it named before).
    void followLink(FileMonitorData& data);
    void arm(const String& folderKey, Watcher& watcher);
    void record(const String& folderKey, Watcher& watcher, const String& path, FileAction action);
    // Compares every file of the watcher with its snapshot and records what
    // differs: what events lost or missed would have said.
    void rescan(Watcher& watcher);
    // After lost events: a new queue, every watch anew, every file compared.
    void recover();

    HandleManager<FileMonitorData> m_handles{u"FileMonitor"};
    std::unordered_map<String, Watcher> m_watchers;
    platform::DirectoryNotifier m_notifier;
};

} // namespace sorv
