#pragma once
// The system component: starts the engine's components in their fixed order
// on the UI thread, runs the engine's part of every frame on the application
// thread and decides from the exit-event word when the application's loop
// ends.

#include "engine/core/ExitEvent.hpp"
#include "engine/core/ExitEventWord.hpp"
#include "engine/core/ISorvantSystem.hpp"

#include <functional>

namespace sorv {

class CSystem : public ISorvantSystem
{
public:
    // preferSoftwareRenderer, when given, runs in init for a configured
    // WARP driver type, or when startedAgainForSoftwareRenderer says this
    // start was made again for the CPU renderer, before the splash and the
    // window start.
    explicit CSystem(std::function<void()> preferSoftwareRenderer = {},
                     std::function<bool()> startedAgainForSoftwareRenderer = {});
    // Writes the end banner.
    ~CSystem() override;

    [[nodiscard]] bool init() override;
    void exit() override;
    bool update() override;
    void reportEvent(int32 events) override;
    void setExitEventMask(int32 mask) override;
    int32 previousEvents() const override;
    void beginShutdown() override;
    int32 getFrameCount() const override;
    void resetFrameCount() override;

private:
    enum class State : int32
    {
        Constructed = 0,
        Initialised = 1,
        Running = 2,
    };

    [[nodiscard]] bool startDevicesAndRenderers();
    void drawOverlayOfTheEngine();
    bool checkExitEvents();
    bool pollFrameSteps();

    std::function<void()> m_preferSoftwareRenderer;
    std::function<bool()> m_startedAgainForSoftwareRenderer;
    int32 m_exitEventMask = ExitEvent::DefaultMask;
    // Read by the exit-event check on the application thread, kept for
    // previousEvents, which any thread may ask.
    std::atomic<int32> m_previousEvents{0};
    int32 m_frameCount = 0;
    State m_state = State::Constructed;
    ExitEventWord m_exitEvents;
};

} // namespace sorv
