#pragma once
// The one thread that makes every call into the speech synthesiser, whose
// state is global: tasks run one after another in the order they came.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace sorv {

class SpeechWorker
{
public:
    SpeechWorker();
    // Ends after the task in progress; tasks still queued are dropped.
    ~SpeechWorker();
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    void post(std::function<void()> task);

    // Runs after everything posted before and waits for its result.
    template <class Task> auto call(Task task) -> decltype(task())
    {
        std::packaged_task<decltype(task())()> packaged(std::move(task));
        auto result = packaged.get_future();
        post([&packaged] { packaged(); });
        return result.get();
    }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace sorv
