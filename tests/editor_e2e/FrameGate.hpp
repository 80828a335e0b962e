#pragma once
// Lets a test's script thread wait for the editor's frames: each condition
// is tested on the application thread after a frame, where it may read and
// drive the editor and the engine, while the script thread waits.

#include "app/editor/Editor.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace fumenta::e2e {

class FrameGate
{
public:
    using Condition = std::function<bool(Editor&)>;

    // Application thread: the frame loop's probe, and its end.
    void afterFrame(Editor& editor);
    void loopEnded();

    // Script thread: tests the condition after each frame until it holds
    // (it must not call back into the gate);
    // false when the timeout passes or the loop ends first. The timeouts
    // are generous: on a loaded machine a frame may take long.
    bool until(const Condition& condition, std::chrono::seconds timeout = std::chrono::seconds(90));
    // Runs the action once after the next frame.
    bool onFrame(const std::function<void(Editor&)>& action);
    // Waits for the loop to end; false when it still runs after the timeout.
    bool untilEnded(std::chrono::seconds timeout = std::chrono::seconds(90));

    bool ended() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Condition m_pending;
    bool m_met = false;
    bool m_ended = false;
};

} // namespace fumenta::e2e
