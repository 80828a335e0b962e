#pragma once
// The display tests wait for the X server and for other programs by pumping
// their own side until what they wait for holds.

#include <chrono>
#include <functional>
#include <thread>

namespace sorv::test
{

// Repeats the step until the condition holds; false after ten seconds.
inline bool Until(const std::function<bool()>& condition, const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace sorv::test
