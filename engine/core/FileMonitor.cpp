/*
 * Forwards each call to the engine's file monitor under the handle's id, and reports no monitoring
 * and no change while that component is absent.
 */
#include "engine/core/FileMonitor.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantFileMonitor.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

void FileMonitor::Handle::Release(uint32 id)
{
    // A handle may outlive the engine, for instance in a static object.
    if (SorvantEngine::Instance())
    {
        if (ISorvantFileMonitor* monitor = SorvantEngine::GetFileMonitor())
        {
            monitor->release(id);
        }
    }
}

bool FileMonitor::monitor(const String& path)
{
    ISorvantFileMonitor* monitor = SorvantEngine::GetFileMonitor();
    if (!monitor)
    {
        return false;
    }
    // Id 0 stands for no monitor. Since full paths are compared, "a.txt" and "./a.txt" match, and
    // the existing monitor stays in place.
    if (m_handle.id() != 0 && monitor->getPath(m_handle.id()) == FileSystem::LowercasedFullPath(path))
    {
        return true;
    }
    m_handle = SharedHandle<Handle>(monitor->create(path));
    return m_handle.id() != 0;
}

bool FileMonitor::hasChanged() const
{
    ISorvantFileMonitor* monitor = SorvantEngine::GetFileMonitor();
    return monitor && monitor->hasChanged(m_handle.id());
}

FileAction FileMonitor::takeChange()
{
    ISorvantFileMonitor* monitor = SorvantEngine::GetFileMonitor();
    return monitor ? monitor->takeChange(m_handle.id()) : FileAction::None;
}

} // namespace sorv
