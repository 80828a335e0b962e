#include "engine/window/CInput.hpp"
#include "engine/window/UIThreadCalls.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace sorv;

namespace {

using Clock = std::chrono::steady_clock;

TEST(HandOverStressTest, TypedCharactersReachTheFramesInOrderExactlyOnce)
{
    constexpr int Units = 20000;
    const auto unitAt = [](int i) { return static_cast<char16_t>(0x3041 + i % 83); };
    CInput input{InputDevices{}};

    // The window procedure's side.
    std::thread ui(
        [&]
        {
            for (int i = 0; i < Units; ++i)
            {
                input.onChar(unitAt(i));
                input.onWheel(i % 2 == 0 ? 1 : -1);
                if (i % 64 == 0)
                {
                    std::this_thread::yield();
                }
            }
        });

    // The frames.
    std::u16string typed;
    int frames = 0;
    int framesWithCharacters = 0;
    int wheel = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (typed.size() < Units && Clock::now() < deadline)
    {
        input.update();
        const String chars = input.getChars();
        typed += chars.str();
        wheel += input.getMouse().wheel;
        ++frames;
        framesWithCharacters += chars.isEmpty() ? 0 : 1;
    }
    ui.join();
    input.update();
    typed += input.getChars().str();
    wheel += input.getMouse().wheel;

    std::u16string expected;
    for (int i = 0; i < Units; ++i)
    {
        expected.push_back(unitAt(i));
    }
    ASSERT_EQ(typed.size(), expected.size());
    EXPECT_TRUE(typed == expected) << "lost, repeated or reordered characters";
    EXPECT_EQ(wheel, 0) << "every step counted once";
    EXPECT_GT(framesWithCharacters, 1) << "the characters spread over several frames";
}

TEST(HandOverStressTest, WindowCallsFromSeveralThreadsRunOneAtATimeOnTheUIThread)
{
    constexpr int Threads = 4;
    constexpr int CallsEach = 300;
    UIThreadCalls calls;
    calls.bindToCurrentThread();
    const std::thread::id uiThread = std::this_thread::get_id();
    int counter = 0; // touched by the UI thread only
    std::atomic<int> offThread{0};
    std::atomic<int> finished{0};

    std::vector<std::thread> callers;
    for (int t = 0; t < Threads; ++t)
    {
        callers.emplace_back(
            [&]
            {
                for (int i = 0; i < CallsEach; ++i)
                {
                    calls.run(
                        [&]
                        {
                            ++counter;
                            offThread += std::this_thread::get_id() == uiThread ? 0 : 1;
                        });
                }
                ++finished;
            });
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (finished < Threads && Clock::now() < deadline)
    {
        calls.serve();
    }
    for (std::thread& caller : callers)
    {
        caller.join();
    }
    EXPECT_EQ(counter, Threads * CallsEach);
    EXPECT_EQ(offThread, 0);
}

} // namespace
