// The one-slot mailbox on its own: its states, the requester's 25 ms poll,
// requests made on the UI thread, and what happens once the UI loop stops.
#include "engine/window/CNotifier.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace sorv;

namespace {

// Drives one mailbox by hand on a single thread through idle, posted, completed and posted again.
// A fresh mailbox already polls as finished, because poll() is empty only while a request is
// pending.
TEST(UIRequestMailbox, PostingAndCompletingMoveThroughItsStates)
{
    CNotifier mailbox([](int32) {});
    EXPECT_EQ(mailbox.pendingKind(), UIRequestKind::None) << "idle";
    ASSERT_TRUE(mailbox.poll().hasValue());

    mailbox.request(UIRequestKind::OpenFile);
    EXPECT_EQ(mailbox.pendingKind(), UIRequestKind::OpenFile) << "posted";
    EXPECT_FALSE(mailbox.poll().hasValue());

    mailbox.complete(6);
    EXPECT_EQ(mailbox.pendingKind(), UIRequestKind::None) << "completed";
    ASSERT_TRUE(mailbox.poll().hasValue());
    // The second poll() in a row still finds the 6: reading a result does not consume it.
    EXPECT_EQ(mailbox.poll().value(), 6);

    mailbox.request(UIRequestKind::MessageBox);
    EXPECT_FALSE(mailbox.poll().hasValue()) << "a new request clears the old result";
}

TEST(UIRequestMailbox, TheRequesterPollsAtOnceThenEvery25MillisecondsUntilServed)
{
    std::vector<int32> sleeps;
    // The pause callback is an argument of the mailbox's own constructor, so it reaches the
    // mailbox through this pointer, which is set before the requester starts.
    CNotifier* mailbox = nullptr;
    CNotifier made(
        [&](int32 milliseconds)
        {
            sleeps.push_back(milliseconds);
            // The UI thread gets to the request during the third pause.
            if (sleeps.size() == 3)
            {
                EXPECT_EQ(mailbox->pendingKind(), UIRequestKind::Font);
                // Completing from inside the pause makes the order certain without a second thread
                // racing the requester: three empty polls, three pauses, then a poll that finds
                // 42.
                mailbox->complete(42);
            }
        });
    mailbox = &made;
    bool stored = false;
    bool taken = false;
    Optional<int32> result;
    std::thread requester(
        [&]
        {
            result = made.send(
                UIRequestKind::Font, [&] { stored = true; }, [&] { taken = true; });
        });
    // The callbacks write plain variables, so the join has to come before they are read here.
    requester.join();
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), 42);
    // A fourth entry would mean that the requester slept on after it was served, and a missing one
    // that it did not pause between polls.
    EXPECT_EQ(sleeps, (std::vector<int32>{25, 25, 25}));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(taken);
}

// The pause is an hour: a requester that is not woken holds the test until
// ctest's timeout fails it.
TEST(UIRequestMailbox, ACompletionOrAStopEndsTheRequestersPauseAtOnce)
{
    constexpr int32 OneHour = 3600 * 1000;
    test::LogCapture log;
    CNotifier* mailbox = nullptr;
    CNotifier made([&](int32) { mailbox->waitWhilePending(OneHour); });
    mailbox = &made;
    // Without this wait, stop() could come before the request is posted, and the test would pass
    // on a plain refusal. Seeing the kind proves the post but not that the pause has begun, so the
    // wake-up has to work in either order.
    const auto waitUntilPosted = [&]
    {
        while (made.pendingKind() == UIRequestKind::None)
        {
            std::this_thread::yield();
        }
    };

    bool ran = false;
    Optional<int32> answer;
    std::thread requester([&] { answer = made.send(UIRequestKind::Call, [&] { ran = true; }, {}); });
    waitUntilPosted();
    made.complete(5);
    requester.join();
    ASSERT_TRUE(answer.hasValue());
    EXPECT_EQ(answer.value(), 5);
    // The test completes the request with a bare number, so the flag comes from the callback
    // handed to send().
    EXPECT_TRUE(ran);

    // Starts as true, so that false afterwards can only come from send() returning without a
    // value.
    bool served = true;
    std::thread withdrawn([&] { served = made.send(UIRequestKind::Folder, {}, {}).hasValue(); });
    waitUntilPosted();
    made.stop();
    withdrawn.join();
    EXPECT_FALSE(served);
    // The line says that request 5 cannot be executed; the number is the value of the kind, here
    // Folder.
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"要求 5 を実行できません"));
}

// The test's own thread makes the mailbox and calls it, so it counts as the UI thread. Posting
// from there would wait for a loop that this same thread has to run.
TEST(UIRequestMailbox, ARequestOnTheUIThreadRunsAtOnceWithoutPosting)
{
    int32 sleeps = 0;
    CNotifier mailbox([&](int32) { ++sleeps; });
    std::vector<std::string> steps;
    const std::function<void()> call = [&]
    {
        steps.push_back("run");
        EXPECT_EQ(mailbox.pendingKind(), UIRequestKind::None) << "nothing was posted";
    };
    EXPECT_TRUE(mailbox.call(call));
    const Optional<int32> result = mailbox.send(
        UIRequestKind::Color, [&] { steps.push_back("store"); }, [&] { steps.push_back("take"); });
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), 0) << "no dialog component: nothing runs, and the answer is 0";
    // Shows the order as well as the calls: the store callback runs before the take callback, even
    // when no dialog runs between them.
    EXPECT_EQ(steps, (std::vector<std::string>{"run", "store", "take"}));
    EXPECT_EQ(sleeps, 0);
}

TEST(UIRequestMailbox, KindsItDoesNotKnowAreExecutedAsNothingWithZero)
{
    CNotifier mailbox([](int32) {});
    // 8 lies just above 7, the value the log shows for a call; 100 and -1 lie far above and below
    // the range.
    for (int32 kind : {8, 100, -1})
    {
        EXPECT_EQ(mailbox.execute(kind), 0) << kind;
    }
}

TEST(UIRequestMailbox, AfterTheLoopStopsRequestsFromOtherThreadsFailWithALine)
{
    test::LogCapture log;
    CNotifier mailbox([](int32) {});
    // Stopped before the requester exists, so this covers requests refused from the start, not one
    // withdrawn during its pause.
    mailbox.stop();
    bool ran = false;
    bool stored = false;
    // A separate thread is needed, since a request made on the UI thread runs at once instead of
    // being posted.
    std::thread requester(
        [&]
        {
            ran = mailbox.call([] {});
            stored = mailbox.send(UIRequestKind::OpenFile, [&] { stored = true; }, {}).hasValue();
        });
    requester.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(stored) << "nothing is stored for a request that cannot run";
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"要求 7 を実行できません"));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"要求 2 を実行できません"));
}

} // namespace
