#include "engine/core/MillisecondClock.hpp"

#include "engine/core/Time.hpp"

#include <atomic>

namespace sorv::MillisecondClock {

namespace {

std::atomic<bool> g_held{false};
std::atomic<uint32> g_heldValue{0};

} // namespace

uint32 Now()
{
    if (g_held.load(std::memory_order_acquire))
    {
        return g_heldValue.load(std::memory_order_relaxed);
    }
    return static_cast<uint32>(Time::Microseconds() / 1000);
}

void Hold(uint32 value)
{
    g_heldValue.store(value, std::memory_order_relaxed);
    g_held.store(true, std::memory_order_release);
}

void Release()
{
    g_held.store(false, std::memory_order_release);
}

} // namespace sorv::MillisecondClock
