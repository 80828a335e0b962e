#pragma once
// The display tests wait for the X server and for other programs by pumping
// their own side until what they wait for holds.

#include <chrono>
#include <functional>
#include <thread>

namespace sorv::test {

// Repeats the step until the condition holds. What it waits for comes from
// the X server or another program, however long a loaded machine takes: the
// bound only keeps a test that will never see it from hanging, like the
// end-to-end tests' frame gate. The pause between steps decides nothing; it
// leaves the processor to the programs being waited for.
inline bool Until(const std::function<bool()>& condition, const std::function<void()>& step)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
        {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace sorv::test
