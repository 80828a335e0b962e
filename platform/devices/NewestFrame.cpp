/*
 * Rotates three equally sized buffers between two threads, so handing over a frame costs a vector
 * swap and no allocation.
 */
#include "platform/devices/NewestFrame.hpp"

namespace sorv::platform::devices {

void NewestFrame::configure(std::size_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_back.assign(bytes, 0);
    m_published.assign(bytes, 0);
    m_front.assign(bytes, 0);
    m_ready.store(false, std::memory_order_release);
}

void NewestFrame::publish()
{
    std::lock_guard lock(m_mutex);
    m_back.swap(m_published);
    m_ready.store(true, std::memory_order_release);
}

bool NewestFrame::take()
{
    std::lock_guard lock(m_mutex);
    if (!m_ready.load(std::memory_order_relaxed))
    {
        return false;
    }
    // The old front's bytes come back as a later back buffer, so the receiver must write each
    // frame in full.
    m_published.swap(m_front);
    m_ready.store(false, std::memory_order_relaxed);
    return true;
}

} // namespace sorv::platform::devices
