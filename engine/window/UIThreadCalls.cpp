/*
 * Passes one call at a time from a waiting thread to the UI thread: run() takes the slot and
 * publishes a pointer, serve() runs it and clears the pointer.
 */
#include "engine/window/UIThreadCalls.hpp"

namespace sorv {

void UIThreadCalls::bindToCurrentThread()
{
    std::lock_guard lock(m_mutex);
    m_uiThread = std::this_thread::get_id();
    m_bound = true;
}

bool UIThreadCalls::onUIThreadOrUnbound() const
{
    std::lock_guard lock(m_mutex);
    return !m_bound || m_uiThread == std::this_thread::get_id();
}

void UIThreadCalls::run(const std::function<void()>& call)
{
    if (onUIThreadOrUnbound())
    {
        call();
        return;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_slotTaken; });
    m_slotTaken = true;
    m_pending = &call;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
    // Freed by the caller, not by serve(): otherwise the next caller could set m_pending before
    // this one saw it null.
    m_slotTaken = false;
    m_changed.notify_all();
}

void UIThreadCalls::serve()
{
    std::unique_lock lock(m_mutex);
    if (!m_pending)
    {
        return;
    }
    const std::function<void()>* call = m_pending;
    // Unlocked because a nested run() locks this non-recursive mutex.
    lock.unlock();
    (*call)();
    lock.lock();
    m_pending = nullptr;
    m_changed.notify_all();
}

} // namespace sorv
