#pragma once
// The file monitor: which monitored files changed on disk. Application
// thread only.

#include "engine/core/FileAction.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantFileMonitor : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // A new id for the file or folder; 0 (logged) when it cannot be watched.
    [[nodiscard]] virtual uint32 create(const String& path) = 0;
    virtual void release(uint32 id) = 0;
    // Collects the changes since the last frame; once per frame.
    virtual void update() = 0;
    virtual bool hasChanged(uint32 id) = 0;
    // The last change, which is cleared.
    virtual FileAction takeChange(uint32 id) = 0;
    virtual String getPath(uint32 id) = 0;
};

} // namespace sorv
