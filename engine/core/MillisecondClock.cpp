/*
 * Answers a 32-bit millisecond count from the real clock, a held value or a supplied function, as
 * an atomic mode selects. Setters store their data before they switch the mode, so a reader that
 * sees the new mode also finds its data.
 */
#include "engine/core/MillisecondClock.hpp"

#include "engine/core/Time.hpp"

#include <atomic>
#include <mutex>

namespace sorv::MillisecondClock {

namespace {

enum class Mode
{
    Running,
    Held,
    Following,
};

std::atomic<Mode> g_mode{Mode::Running};
std::atomic<uint32> g_heldValue{0};
std::mutex g_sourceLock;
std::function<uint32()> g_source;

} // namespace

uint32 Now()
{
    switch (g_mode.load(std::memory_order_acquire))
    {
    case Mode::Held:
        return g_heldValue.load(std::memory_order_relaxed);
    case Mode::Following:
    {
        std::lock_guard lock(g_sourceLock);
        if (g_source)
        {
            // Called with the lock held, so a source that calls Now(), Follow() or Release() would
            // deadlock.
            return g_source();
        }
        break;
    }
    case Mode::Running:
        break;
    }
    // Divided before the cut to 32 bits, so the count wraps at 2^32 milliseconds, about 49.7 days.
    return static_cast<uint32>(Time::Microseconds() / 1000);
}

void Hold(uint32 value)
{
    g_heldValue.store(value, std::memory_order_relaxed);
    g_mode.store(Mode::Held, std::memory_order_release);
}

void Follow(std::function<uint32()> source)
{
    {
        std::lock_guard lock(g_sourceLock);
        g_source = std::move(source);
    }
    g_mode.store(Mode::Following, std::memory_order_release);
}

void Release()
{
    // A reader that still sees Following after the source is cleared falls through to the real
    // clock.
    g_mode.store(Mode::Running, std::memory_order_release);
    std::lock_guard lock(g_sourceLock);
    g_source = nullptr;
}

} // namespace sorv::MillisecondClock
