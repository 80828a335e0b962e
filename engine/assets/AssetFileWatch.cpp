#include "engine/assets/AssetFileWatch.hpp"

#include "engine/core/FileSystem.hpp"

namespace sorv::AssetFileWatch {

void Start(FileMonitor& monitor, const FilePath& path)
{
    if (!FileSystem::IsEmbedded(path))
    {
        // A path that cannot be watched is logged by the monitor; the
        // asset stays loaded, only without reloads.
        static_cast<void>(monitor.monitor(path));
    }
}

bool TakeModification(FileMonitor& monitor)
{
    return monitor.hasChanged() && monitor.takeChange() == FileAction::Modified;
}

} // namespace sorv::AssetFileWatch
