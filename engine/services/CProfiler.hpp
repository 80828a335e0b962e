#pragma once
// The profiler component: frames per second, the renderers' draw calls per
// frame, and the guard that ends a program creating and destroying assets in
// every frame.

#include "engine/core/AlertBox.hpp"
#include "engine/core/AssetChurnGuard.hpp"
#include "engine/core/FrameRateCounter.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/String.hpp"

#include <atomic>
#include <functional>

namespace sorv {

class CProfiler : public ISorvantProfiler
{
public:
    // The millisecond clock of the frame rate; wraps at 32 bits.
    using Clock = std::function<uint32()>;
    // Without a box, a firing guard only logs.
    explicit CProfiler(AlertBox alert = {});

    [[nodiscard]] bool init() override;
    void updateFrameRate() override;
    void endFrameDrawCalls() override;
    int32 getFrameRate() const override { return m_frameRate.frameRate(); }
    void reportAssetCreation() override { m_churn.reportCreation(); }
    void reportAssetRelease() override { m_churn.reportRelease(); }
    bool checkAssetChurn() override;
    DrawCalls getDrawCalls() const override { return m_previousDrawCalls; }
    void addDrawCallsDeferred(int32 count) override { m_currentDrawCalls.deferred += count; }
    void addDrawCallsForward(int32 count) override { m_currentDrawCalls.forward += count; }
    void addDrawCalls2D(int32 count) override { m_currentDrawCalls.renderer2D += count; }
    void addDrawCallsFullScreen(int32 count) override { m_currentDrawCalls.fullScreen += count; }

    // Tests drive the frame rate with a clock of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    FrameRateCounter m_frameRate;
    Clock m_clock;
    AlertBox m_alert;
    std::atomic<bool> m_warning{true};
    // Creations and releases may come from any thread; the guard counts
    // them atomically.
    AssetChurnGuard m_churn;
    // Draw calls are counted by the renderers on the application thread.
    DrawCalls m_previousDrawCalls;
    DrawCalls m_currentDrawCalls;
};

} // namespace sorv
