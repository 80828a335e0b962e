/*
 * Hands one condition at a time from the script thread to the application thread: until() stores
 * it and sleeps, afterFrame() runs it under the same mutex, and a met condition or the loop's end
 * wakes the sleeper.
 */
#include "tests/editor_e2e/FrameGate.hpp"

namespace fumenta::e2e {

void FrameGate::afterFrame(Editor& editor)
{
    const std::lock_guard lock(m_mutex);
    if (m_pending && m_pending(editor))
    {
        // Dropped once it holds, so onFrame()'s action cannot run on a second frame.
        m_pending = nullptr;
        m_met = true;
        m_changed.notify_all();
    }
}

void FrameGate::loopEnded()
{
    const std::lock_guard lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

bool FrameGate::until(const Condition& condition, std::chrono::seconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_pending = condition;
    m_met = false;
    m_changed.wait_for(lock, timeout, [&] { return m_met || m_ended; });
    // After a timeout the condition is still pending and may refer to the caller's locals, which a
    // later frame must not touch.
    m_pending = nullptr;
    return m_met;
}

bool FrameGate::onFrame(const std::function<void(Editor&)>& action)
{
    return until(
        [&](Editor& editor)
        {
            action(editor);
            return true;
        });
}

bool FrameGate::untilEnded(std::chrono::seconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_ended; });
}

bool FrameGate::ended() const
{
    const std::lock_guard lock(m_mutex);
    return m_ended;
}

} // namespace fumenta::e2e
