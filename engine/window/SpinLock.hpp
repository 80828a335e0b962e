#pragma once
// A lock for records that threads of an outside library write while the
// application thread copies them: an int32 whose bit 0 is taken with an
// atomic OR, retried while it was already set, and given back by storing 0.
// Held only for the copy of one small record.

#include "engine/core/Types.hpp"

#include <atomic>
#include <thread>

namespace sorv {

class SpinLock
{
public:
    void lock()
    {
        while ((m_word.fetch_or(1, std::memory_order_acquire) & 1) != 0)
        {
            std::this_thread::yield();
        }
    }
    void unlock() { m_word.store(0, std::memory_order_release); }

private:
    std::atomic<int32> m_word{0};
};

// A record behind its own spin lock.
template <class T> class SpinLocked
{
public:
    void store(const T& value)
    {
        m_lock.lock();
        m_value = value;
        m_lock.unlock();
    }
    T load()
    {
        m_lock.lock();
        const T value = m_value;
        m_lock.unlock();
        return value;
    }

private:
    SpinLock m_lock;
    T m_value{};
};

} // namespace sorv
