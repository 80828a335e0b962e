#include "engine/services/CFileMonitor.hpp"

#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "platform/system/Paths.hpp"

#include <vector>

namespace sorv {

namespace {

// A folder (its full path ends with "/") is watched itself, so that changes
// inside it are its changes; a file is watched through its folder.
String FolderKeyOf(const String& key)
{
    return key.endsWith(u"/") ? key : FileSystem::ParentPath(key);
}

} // namespace

CFileMonitor::CFileMonitor() = default;

CFileMonitor::~CFileMonitor()
{
    for (auto& [key, watcher] : m_watchers)
    {
        m_notifier.unwatch(watcher.watch);
    }
}

bool CFileMonitor::init()
{
    m_handles.addNull(std::make_shared<FileMonitorData>());
    if (!m_handles.get(0))
    {
        Logger::Write(LogLevel::Fail, u"CFileMonitor: Null FileMonitor の作成に失敗しました。");
        return false;
    }
    return true;
}

uint32 CFileMonitor::create(const String& path)
{
    if (path.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"CFileMonitor: ファイル名が空文字列です");
        return 0;
    }
    // Refused by its form, whether or not the resource is present: a path
    // of this form never names a file on disk.
    if (IsEmbeddedPathSyntax(path))
    {
        Logger::Write(LogLevel::Fail, u"CFileMonitor: リソースはモニタリングできません");
        return 0;
    }
    if (!FileSystem::Exists(FileSystem::VolumePath(path)))
    {
        Logger::Write(LogLevel::Fail, u"CFileMonitor: 存在しないボリュームパスです");
        return 0;
    }
    if (!m_notifier.isOpen())
    {
        Logger::Write(LogLevel::Fail, u"CFileMonitor: FileMonitor の作成に失敗しました。");
        return 0;
    }
    const String key = FileSystem::LowercasedFullPath(path);
    auto data = std::make_shared<FileMonitorData>(FileMonitorData{FolderKeyOf(key), key, String(), String()});
    registerFile(data->folderKey, key);
    followLink(*data);
    const FileMonitorData registered = *data;
    const uint32 id = m_handles.add(std::move(data));
    if (id == 0)
    {
        unregisterAll(registered);
    }
    return id;
}

void CFileMonitor::release(uint32 id)
{
    if (id == 0)
    {
        return;
    }
    if (const auto data = m_handles.get(id); data && !data->path.isEmpty())
    {
        unregisterAll(*data);
    }
    m_handles.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

CFileMonitor::MonitoredFile* CFileMonitor::find(const String& folderKey, const String& path)
{
    const auto watcher = m_watchers.find(folderKey);
    if (watcher == m_watchers.end())
    {
        return nullptr;
    }
    const auto file = watcher->second.files.find(path);
    return file != watcher->second.files.end() ? &file->second : nullptr;
}

void CFileMonitor::unregisterAll(const FileMonitorData& data)
{
    unregisterFile(data.folderKey, data.path);
    if (!data.targetPath.isEmpty())
    {
        unregisterFile(data.targetFolderKey, data.targetPath);
    }
}

void CFileMonitor::followLink(FileMonitorData& data)
{
    // The target's changes are reported under its own name, so a link is
    // watched at both ends.
    const String& key = data.path;
    const std::string target = platform::LinkTarget(ToUTF8(key.endsWith(u"/") ? key.substr(0, key.size() - 1) : key));
    const String targetPath = target.empty() ? String() : FileSystem::LowercasedFullPath(FromUTF8(target));
    if (targetPath == data.targetPath)
    {
        return;
    }
    if (!data.targetPath.isEmpty())
    {
        unregisterFile(data.targetFolderKey, data.targetPath);
    }
    data.targetPath = targetPath;
    data.targetFolderKey = targetPath.isEmpty() ? String() : FolderKeyOf(targetPath);
    if (!targetPath.isEmpty())
    {
        registerFile(data.targetFolderKey, data.targetPath);
    }
}

void CFileMonitor::registerFile(const String& folderKey, const String& path)
{
    auto [it, added] = m_watchers.try_emplace(folderKey);
    Watcher& watcher = it->second;
    auto [file, fileAdded] = watcher.files.try_emplace(path);
    ++file->second.references;
    if (fileAdded)
    {
        file->second.snapshot = platform::ReadFileStamp(ToUTF8(path));
    }
    if (added)
    {
        arm(folderKey, watcher);
    }
}

void CFileMonitor::unregisterFile(const String& folderKey, const String& path)
{
    const auto watcher = m_watchers.find(folderKey);
    if (watcher == m_watchers.end())
    {
        return;
    }
    const auto file = watcher->second.files.find(path);
    if (file != watcher->second.files.end() && --file->second.references == 0)
    {
        watcher->second.files.erase(file);
    }
    if (watcher->second.files.empty())
    {
        m_notifier.unwatch(watcher->second.watch);
        m_watchers.erase(watcher);
    }
}

void CFileMonitor::arm(const String& folderKey, Watcher& watcher)
{
    watcher.watch = m_notifier.watch(ToUTF8(folderKey));
}

void CFileMonitor::record(const String& folderKey, Watcher& watcher, const String& path, FileAction action)
{
    if (const auto file = watcher.files.find(path); file != watcher.files.end())
    {
        file->second.action = action;
        file->second.snapshot = platform::ReadFileStamp(ToUTF8(path));
    }
    // A change inside a monitored folder is a change of that folder.
    if (path != folderKey)
    {
        if (const auto folder = watcher.files.find(folderKey); folder != watcher.files.end())
        {
            folder->second.action = FileAction::Modified;
        }
    }
}

void CFileMonitor::rescan(Watcher& watcher)
{
    for (auto& [path, file] : watcher.files)
    {
        const platform::FileStamp now = platform::ReadFileStamp(ToUTF8(path));
        if (!(now == file.snapshot))
        {
            file.action = now.exists ? FileAction::Modified : FileAction::Removed;
            file.snapshot = now;
        }
    }
}

void CFileMonitor::recover()
{
    // A queue that cannot be opened is tried again at the next update (it
    // is not open), and the rescan below still finds what changed.
    static_cast<void>(m_notifier.reopen());
    for (auto& [key, watcher] : m_watchers)
    {
        arm(key, watcher);
        rescan(watcher);
    }
}

void CFileMonitor::update()
{
    std::vector<platform::FolderEvent> events;
    const bool complete = m_notifier.read(events);
    // A watch id is kept per folder; the map is small (folders with
    // monitored files), so a walk per event is cheaper than a second index.
    const auto watcherOf = [this](int watch) -> std::pair<const String, Watcher>*
    {
        for (auto& entry : m_watchers)
        {
            if (entry.second.watch == watch)
            {
                return &entry;
            }
        }
        return nullptr;
    };
    bool overflowed = false;
    for (const platform::FolderEvent& event : events)
    {
        if (event.kind == platform::FolderEventKind::Overflow)
        {
            overflowed = true;
            continue;
        }
        auto* entry = watcherOf(event.watch);
        if (!entry)
        {
            continue;
        }
        const String& folderKey = entry->first;
        Watcher& watcher = entry->second;
        if (event.kind == platform::FolderEventKind::FolderGone)
        {
            // Its watch has ended; it is armed again once the folder is back.
            m_notifier.unwatch(watcher.watch);
            watcher.watch = -1;
            record(folderKey, watcher, folderKey, FileAction::Removed);
            continue;
        }
        String path = folderKey;
        path += FromUTF8(event.name);
        const FileAction action =
            event.kind == platform::FolderEventKind::Removed ? FileAction::Removed : FileAction::Modified;
        record(folderKey, watcher, path, action);
        // A monitored sub-folder also goes by its name with "/".
        String folderPath = path;
        folderPath += u"/";
        if (watcher.files.contains(folderPath))
        {
            record(folderKey, watcher, folderPath, action);
        }
    }
    if (!complete || overflowed || !m_notifier.isOpen())
    {
        recover();
        return;
    }
    // Folders that were missing or went away: watched again once they exist,
    // and what happened to their files meanwhile is reported.
    for (auto& [key, watcher] : m_watchers)
    {
        if (watcher.watch < 0)
        {
            arm(key, watcher);
            if (watcher.watch >= 0)
            {
                rescan(watcher);
            }
        }
    }
}

bool CFileMonitor::hasChanged(uint32 id)
{
    const auto data = m_handles.get(id);
    if (!data || data->path.isEmpty())
    {
        return false;
    }
    const auto changed = [this](const String& folderKey, const String& path)
    {
        const MonitoredFile* file = path.isEmpty() ? nullptr : find(folderKey, path);
        return file && file->action != FileAction::None;
    };
    return changed(data->folderKey, data->path) || changed(data->targetFolderKey, data->targetPath);
}

FileAction CFileMonitor::takeChange(uint32 id)
{
    const auto data = m_handles.get(id);
    if (!data || data->path.isEmpty())
    {
        return FileAction::None;
    }
    const auto take = [this](const String& folderKey, const String& path)
    {
        MonitoredFile* file = path.isEmpty() ? nullptr : find(folderKey, path);
        if (!file)
        {
            return FileAction::None;
        }
        const FileAction action = file->action;
        file->action = FileAction::None;
        return action;
    };
    const FileAction own = take(data->folderKey, data->path);
    const FileAction target = take(data->targetFolderKey, data->targetPath);
    if (own != FileAction::None)
    {
        // It may be a link now, or a link to another file.
        followLink(*data);
    }
    // A change that leaves something to read wins: the link or its target
    // was written, whatever else went.
    if (own == FileAction::Modified || target == FileAction::Modified)
    {
        return FileAction::Modified;
    }
    return own != FileAction::None ? own : target;
}

String CFileMonitor::getPath(uint32 id)
{
    const auto data = m_handles.get(id);
    return data ? data->path : String();
}

} // namespace sorv
