/*
 * Drives the hand-overs between the UI thread and other threads as fast as they go and counts what
 * arrives. In the first two tests a second thread plays the window procedure while the test's
 * thread steps the frames of CInput or KeyStateTable. In the last two the test's thread is the UI
 * thread and serves the calls that several threads make through one CNotifier. Totals are compared
 * once the threads have been joined, so a lost or doubled item shows as a wrong number.
 */
#include "engine/window/CInput.hpp"
#include "engine/window/CNotifier.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/window/KeyStateTable.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <array>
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
    // Runs through 83 characters and starts again: i = 82 gives 0x3093 and i = 83 gives 0x3041.
    // Neighbors always differ, so two that change places are noticed.
    const auto unitAt = [](int i) { return static_cast<char16_t>(0x3041 + i % 83); };
    CInput input{InputDevices{}};

    // The window procedure's side.
    std::thread ui(
        [&]
        {
            for (int i = 0; i < Units; ++i)
            {
                input.onChar(unitAt(i));
                // Units is even, so there are as many steps up as down and the sum is 0 when none
                // is lost or counted twice.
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
    // The deadline ends the loop when characters are lost; the size check below then fails.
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
    // The last character can arrive a frame before the wheel step sent after it. Without this
    // update that step, a -1, could be missing and the sum would be 1.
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
    // If everything had come in one frame, the hand-over would not have been tested while both
    // sides were running.
    EXPECT_GT(framesWithCharacters, 1) << "the characters spread over several frames";
}

// The UI thread's loop: serves what is pending, as ServeUIRequest does.
void Serve(CNotifier& mailbox)
{
    const int32 kind = mailbox.pendingKind();
    if (kind != UIRequestKind::None)
    {
        // The request runs first, and its result is then handed to complete().
        mailbox.complete(mailbox.execute(kind));
    }
}

// A requester's pause that only lets the other threads run.
void Yield(int32)
{
    std::this_thread::yield();
}

TEST(HandOverStressTest, EveryPressBetweenFramesGoesDownInExactlyOneFrame)
{
    constexpr int Presses = 20000;
    constexpr std::uint8_t Key = 0x41;
    constexpr std::uint8_t LeftShift = 0xA0;
    // Never pressed directly: it has to follow LeftShift, and its presses are counted like those
    // of the other two.
    constexpr std::uint8_t Shift = 0x10;
    platform::window::KeyStateTable table;

    // The window procedure's side: quick presses, the shift side and with it
    // the generic code.
    std::thread ui(
        [&]
        {
            for (int i = 0; i < Presses; ++i)
            {
                table.press(Key);
                table.press(LeftShift);
                table.release(Key);
                table.release(LeftShift);
                if (i % 64 == 0)
                {
                    std::this_thread::yield();
                }
            }
        });

    // The frames: each press is one frame down, a frame up between presses.
    std::array<std::uint8_t, 256> previous{};
    std::array<std::uint8_t, 256> now{};
    std::array<int, 3> wentDown{};
    const std::array<std::uint8_t, 3> keys{Key, LeftShift, Shift};
    const auto step = [&]
    {
        previous = now;
        table.stepFrame(now);
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            // Counts a change from up to down. Two presses run together into one long down would
            // count once, so the total also proves the frame up between them.
            wentDown[k] += now[keys[k]] && !previous[keys[k]] ? 1 : 0;
        }
    };
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // Waits for Key alone; the other two may lag behind and are finished after the join.
    while (wentDown[0] < Presses && Clock::now() < deadline)
    {
        step();
    }
    ui.join();
    // What the last frames left waits two frames a press at most.
    for (int frame = 0; frame < 2 * Presses && wentDown != std::array<int, 3>{Presses, Presses, Presses}; ++frame)
    {
        step();
    }
    EXPECT_EQ(wentDown, (std::array<int, 3>{Presses, Presses, Presses}));
    // The last press may still be down in the frame that completed the count, so its release needs
    // further frames.
    step();
    step();
    EXPECT_EQ(now[Key] | now[LeftShift] | now[Shift], 0) << "all released in the end";
}

TEST(HandOverStressTest, RequestsFromSeveralThreadsRunOneAtATimeEachExactlyOnceOnTheUIThread)
{
    constexpr int Threads = 4;
    constexpr int CallsEach = 300;
    CNotifier mailbox(Yield); // made here: this thread is its UI thread
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> ran(Threads, 0); // each thread's count, written on the UI thread only
    std::atomic<int> offThread{0};
    std::atomic<int> refused{0};
    std::atomic<int> finished{0};

    std::vector<std::thread> callers;
    for (int t = 0; t < Threads; ++t)
    {
        callers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < CallsEach; ++i)
                {
                    // The function refers to this thread's locals, so call() must not return while
                    // it can still run.
                    const bool run = mailbox.call(
                        [&]
                        {
                            // A plain int is enough because the increments happen on the UI
                            // thread, which also reads the counts at the end.
                            ++ran[t];
                            offThread += std::this_thread::get_id() == uiThread ? 0 : 1;
                        });
                    refused += run ? 0 : 1;
                }
                ++finished;
            });
    }
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (finished < Threads && Clock::now() < deadline)
    {
        Serve(mailbox);
    }
    for (std::thread& caller : callers)
    {
        caller.join();
    }
    EXPECT_EQ(ran, std::vector<int>(Threads, CallsEach)) << "a call lost or run twice: two requesters shared the slot";
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(refused, 0);
}

TEST(HandOverStressTest, RequestsWaitingWhenTheUILoopStopsFailAndNoneRunsAfterwards)
{
    constexpr int Threads = 4;
    test::LogCapture log;
    CNotifier mailbox(Yield);
    std::atomic<int> ranCount{0};
    std::atomic<int> succeeded{0};
    std::atomic<int> failed{0};
    std::atomic<bool> stopped{false};
    std::atomic<int> ranAfterStop{0};

    std::vector<std::thread> callers;
    for (int t = 0; t < Threads; ++t)
    {
        callers.emplace_back(
            [&]
            {
                // Keeps asking until the mailbox refuses.
                for (;;)
                {
                    const bool run = mailbox.call(
                        [&]
                        {
                            ++ranCount;
                            ranAfterStop += stopped ? 1 : 0;
                        });
                    (run ? succeeded : failed) += 1;
                    // Leaving at the first refusal makes failed count each thread once.
                    if (!run)
                    {
                        return;
                    }
                }
            });
    }
    // Waits for 200 runs, so the callers are in the middle of asking when the stop comes.
    while (ranCount < 200)
    {
        Serve(mailbox);
    }
    // Set before stop(), so a request run from inside stop() would be counted as too late.
    stopped = true;
    mailbox.stop();
    Serve(mailbox); // nothing is served any more
    for (std::thread& caller : callers)
    {
        // Returns only if the stop also woke the requesters that were already waiting.
        caller.join();
    }
    EXPECT_EQ(failed, Threads) << "every requester was refused once, none waits";
    EXPECT_EQ(succeeded, ranCount) << "a call that reported success ran, and only those";
    EXPECT_EQ(ranAfterStop, 0);
    EXPECT_TRUE(mailbox.call([] {})) << "on the UI thread a call still runs at once";
}

} // namespace
