#pragma once
// FileMonitor: a program's hold on one monitored file or folder. Copies
// share the id; the last copy releases it.

#include "engine/core/FileAction.hpp"
#include "engine/core/SorvantHandle.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class FileMonitor
{
public:
    struct Handle
    {
        // Only while the engine and its file monitor still exist.
        static void Release(uint32 id);
    };

    // Monitors nothing.
    FileMonitor() = default;

    // Monitors the path from now on, unless it already does (the same full
    // path). False when the path cannot be monitored (the reason is logged);
    // the handle then monitors nothing.
    [[nodiscard]] bool monitor(const String& path);
    bool hasChanged() const;
    // The last change, which is cleared.
    FileAction takeChange();
    void release() { m_handle.release(); }

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
