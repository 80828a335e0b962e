#pragma once
// The UI-request mailbox. The thread that creates it is the UI thread (the
// engine creates its components there). Requesters take turns: one at a
// time holds the slot from storing its arguments to taking its results.

#include "engine/window/ISorvantNotifier.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sorv {

class CNotifier : public ISorvantNotifier
{
public:
    // The requester's pause between two polls; tests pass their own.
    using Sleeper = std::function<void(int32 milliseconds)>;
    static constexpr int32 PollInterval = 25;

    // The requester's pause ends early once its request is completed or the
    // mailbox stops, so a window call costs the UI thread's turn, not a
    // whole poll interval.
    CNotifier();
    explicit CNotifier(Sleeper sleep);

    void request(int32 kind) override;
    int32 pendingKind() const override;
    void complete(int32 result) override;
    Optional<int32> poll() const override;

    int32 execute(int32 kind) override;
    Optional<int32> send(int32 kind, const std::function<void()>& storeArguments,
                         const std::function<void()>& takeResults) override;
    [[nodiscard]] bool call(const std::function<void()>& call) override;
    void stop() override;

    // The default pause: at most this long, while a request is pending and
    // the mailbox runs.
    void waitWhilePending(int32 milliseconds);

private:
    bool onUIThread() const { return std::this_thread::get_id() == m_uiThread; }
    Optional<int32> sendFromUIThread(int32 kind, const std::function<void()>& storeArguments,
                                     const std::function<void()>& takeResults);
    Optional<int32> sendAndWait(int32 kind, const std::function<void()>& storeArguments,
                                const std::function<void()>& takeResults);
    // UI thread: executes and completes the pending request, if any.
    void servePending();
    void wakeRequester();

    std::atomic<int32> m_pending{0};
    std::atomic<int32> m_kind{0};
    std::atomic<int32> m_result{0};

    std::atomic<bool> m_stopped{false};
    // Set while the UI thread executes a request: the requester holding the
    // slot waits for this very thread then.
    bool m_executing = false;
    std::mutex m_requesters;
    // The argument of UIRequestKind::Call.
    const std::function<void()>* m_call = nullptr;
    Sleeper m_sleep;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::thread::id m_uiThread;
};

} // namespace sorv
