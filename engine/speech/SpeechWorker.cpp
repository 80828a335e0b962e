/*
 * Runs posted tasks on one thread, which sleeps until post queues something or the destructor sets
 * the ending flag.
 */
#include "engine/speech/SpeechWorker.hpp"

namespace sorv {

// The thread is the last member declared, so the mutex, queue and flag exist before run touches
// them.
SpeechWorker::SpeechWorker() : m_thread([this] { run(); })
{
}

SpeechWorker::~SpeechWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_posted.notify_all();
    m_thread.join();
}

void SpeechWorker::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_posted.notify_all();
}

void SpeechWorker::run()
{
    for (;;)
    {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_posted.wait(lock, [this] { return m_ending || !m_tasks.empty(); });
            if (m_ending)
            {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs outside the lock, so a task may post another. It must not use call, which would
        // wait for the very thread it runs on.
        task();
    }
}

} // namespace sorv
