#pragma once
// Window calls that the application thread makes run on the UI thread,
// which owns the window, and the caller waits for them; a call made on the
// UI thread runs at once. One call is in flight at a time (callers queue on
// the slot), and the UI thread serves it on its next loop turn.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sorv {

class UIThreadCalls
{
public:
    // The calling thread becomes the UI thread.
    void bindToCurrentThread();
    // Runs the call on the UI thread and returns when it has run. Before a
    // UI thread is bound, or on it, the call runs at once.
    void run(const std::function<void()>& call);

    // UI thread, once per loop turn: runs the waiting call, if any.
    void serve();

private:
    bool onUIThreadOrUnbound() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_uiThread;
    bool m_bound = false;
    const std::function<void()>* m_pending = nullptr;
    bool m_slotTaken = false;
};

} // namespace sorv
