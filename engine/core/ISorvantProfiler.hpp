#pragma once
// The profiler component: frames per second, draw calls per frame and the
// guard against assets created and destroyed in every frame.

#include "engine/core/DrawCalls.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantProfiler : public ISorvantComponent
{
public:
    // Registers "Profiler.bWarning"; always succeeds.
    [[nodiscard]] virtual bool init() = 0;
    // Once per frame.
    virtual void updateFrameRate() = 0;
    // Once per drawn frame, after the renderers have flushed.
    virtual void endFrameDrawCalls() = 0;
    virtual int32 getFrameRate() const = 0;
    // From any thread.
    virtual void reportAssetCreation() = 0;
    virtual void reportAssetRelease() = 0;
    // Once per frame; false when the guard fired (the application's loop ends).
    virtual bool checkAssetChurn() = 0;
    // The last finished frame's draw calls.
    virtual DrawCalls getDrawCalls() const = 0;
    virtual void addDrawCallsDeferred(int32 count) = 0;
    virtual void addDrawCallsForward(int32 count) = 0;
    virtual void addDrawCalls2D(int32 count) = 0;
    virtual void addDrawCallsFullScreen(int32 count) = 0;
};

} // namespace sorv
