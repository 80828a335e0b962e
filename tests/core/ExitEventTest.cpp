/*
 * Exercises the word in which exit events collect until a frame checks them against a mask. Events
 * are reported into the word, an exit request may be added, and the check decides whether the
 * program is due to end and which event the log line names. A table covers single frames, a second
 * test covers what survives between frames, and the last one races a reporting thread against the
 * checking one.
 */
#include "engine/core/ExitEvent.hpp"
#include "engine/core/ExitEventWord.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace sorv;

namespace {

// Places the exit request relative to the reports, because a report made after it leaves no bit in
// the word.
enum class Exit
{
    Never,
    BeforeTheEvents,
    AfterTheEvents,
};

struct FrameCase
{
    const char* name;
    std::vector<int32> reported; // in one frame, in order
    Exit exit;                   // when System::Exit is called
    int32 mask;
    bool due;
    // Null in the rows that are not due, where no line is built.
    const char16_t* line; // for a due frame
    int32 wordAfter;
};

} // namespace

TEST(ExitEvent, OneFrameAgainstTheMask)
{
    using namespace ExitEvent;
    // A frame that is not due leaves the word at 0. A due frame keeps all its bits, even those
    // outside the mask: LeftClick with AnyKey under a mask of clicks ends as both bits. When
    // several masked events are set, the line names just one, such as CloseButton ahead of
    // EscapeKey.
    const FrameCase cases[] = {
        {"click is forgotten", {LeftClick}, Exit::Never, DefaultMask, false, nullptr, 0},
        {"ordinary key is forgotten", {AnyKey}, Exit::Never, DefaultMask, false, nullptr, 0},
        {"escape ends", {EscapeKey | AnyKey}, Exit::Never, DefaultMask, true, u"EscapeKey", EscapeKey | AnyKey},
        {"close and escape name close",
         {EscapeKey | AnyKey, CloseButton},
         Exit::Never,
         DefaultMask,
         true,
         u"CloseButton",
         CloseButton | EscapeKey | AnyKey},
        {"two closes keep one bit",
         {CloseButton, CloseButton},
         Exit::Never,
         DefaultMask,
         true,
         u"CloseButton",
         CloseButton},
        {"exit alone", {}, Exit::BeforeTheEvents, DefaultMask, true, u"System::Exit() called", ExitRequest},
        {"events after exit are ignored",
         {CloseButton},
         Exit::BeforeTheEvents,
         DefaultMask,
         true,
         u"System::Exit() called",
         ExitRequest},
        {"masked event before exit names it",
         {CloseButton},
         Exit::AfterTheEvents,
         DefaultMask,
         true,
         u"CloseButton",
         CloseButton | ExitRequest},
        {"click in the mask",
         {LeftClick, AnyKey},
         Exit::Never,
         LeftClick | RightClick,
         true,
         u"LeftClick",
         LeftClick | AnyKey},
        {"unfocus before any key",
         {AnyKey, Unfocus},
         Exit::Never,
         AnyKey | Unfocus,
         true,
         u"Unfocus",
         AnyKey | Unfocus},
        {"empty mask still honours exit",
         {CloseButton},
         Exit::BeforeTheEvents,
         0,
         true,
         u"System::Exit() called",
         ExitRequest},
    };
    for (const FrameCase& c : cases)
    {
        // A fresh word for each row, since a due event would otherwise carry over into the next
        // one.
        ExitEventWord word;
        if (c.exit == Exit::BeforeTheEvents)
        {
            word.requestExit();
        }
        for (int32 events : c.reported)
        {
            word.report(events);
        }
        if (c.exit == Exit::AfterTheEvents)
        {
            word.requestExit();
        }
        const ExitEventCheck check = word.check(c.mask);
        EXPECT_EQ(check.due, c.due) << c.name;
        // Read after the check, because it is the check that clears a frame that is not due.
        EXPECT_EQ(word.value(), c.wordAfter) << c.name;
        if (c.due)
        {
            EXPECT_EQ(DueExitEventLine(check.events, c.mask), String(u"System::Update() : ExitEvent ") + c.line)
                << c.name;
        }
    }
}

TEST(ExitEvent, EventsOutsideTheMaskLiveOneFrameAndADueEventStays)
{
    using namespace ExitEvent;
    ExitEventWord word;
    word.report(LeftClick);
    EXPECT_EQ(word.check(DefaultMask).events, LeftClick);
    // The first check returned the click and cleared it, so the second finds nothing.
    EXPECT_EQ(word.check(DefaultMask).events, 0);

    word.report(EscapeKey);
    EXPECT_TRUE(word.check(DefaultMask).due);
    EXPECT_TRUE(word.check(DefaultMask).due);
}

// The window procedure reports on one thread while the frame checks on
// another: the close button reported after a stream of ignored keys must be
// seen, never cleared away with them.
TEST(ExitEvent, AnEventReportedDuringTheCheckIsNotLost)
{
    using namespace ExitEvent;
    // Thread timing differs from run to run, so the race is repeated to give a lost report more
    // chances to show.
    for (int round = 0; round < 50; ++round)
    {
        ExitEventWord word;
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        std::thread reporter(
            [&]
            {
                started = true;
                for (int i = 0; i < 200; ++i)
                {
                    // AnyKey is outside DefaultMask, so the checks keep clearing the word while
                    // these reports arrive.
                    word.report(AnyKey);
                }
                word.report(CloseButton);
                finished = true;
            });
        // Waits for the thread to be running, so that the checks overlap its reports instead of
        // finishing before them.
        while (!started)
        {
        }
        // Checks race the reports until the reporter is done; one check
        // after it must then see the close button if none did before.
        ExitEventCheck check;
        do
        {
            check = word.check(DefaultMask);
        } while (!check.due && !finished);
        // The last check in the loop may run just before the close button is reported, and
        // finished may be set before the loop condition reads it. The loop then ends with nothing
        // due although the event is in the word.
        if (!check.due)
        {
            check = word.check(DefaultMask);
        }
        // Joined before the assertion: ASSERT_TRUE returns from the test on failure, and
        // destroying a thread that is still joinable terminates the process.
        reporter.join();
        ASSERT_TRUE(check.due);
        EXPECT_TRUE(check.events & CloseButton);
    }
}
