// The eye tracker on a fake client library whose handlers the tests call
// from threads of their own, as the library's threads do: the records stay
// whole, the newest timestamp never falls, and the component can go while
// handlers still run.
#include "engine/window/CTobiiEyeX.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/support/StringPrinter.hpp"
#include "tests/window/stress/FakeEyeXLibrary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace sorv;
namespace dev = sorv::platform::devices;
using test::FakeEyeXLibrary;

namespace {

// The lines a start logs on its way, in this order; a start that fails logs the ones it reached
// and then its own fail line. The tests compare the texts whole, so a message changed in the
// component has to be changed here too.
constexpr const char16_t* Found = u"Tobii.EyeX.Client.dll が見つかりました。";
constexpr const char16_t* Loaded = u"Tobii.EyeX.Client.dll をロードしました。";
constexpr const char16_t* Ready = u"Tobii EyeX デバイスを初期化しました。";

// Eye positions whose every field follows from k, so a record mixed from
// two writes shows.
dev::EyeXEyePosition EyesOf(double k)
{
    dev::EyeXEyePosition eyes;
    eyes.timestamp = k;
    eyes.hasLeftEyePosition = eyes.hasRightEyePosition = true;
    // The order here is the order Whole expects. For k = 20 the left eye is (20, 21, 22), its
    // normalized position (23, 24, 25), the right eye (26, 27, 28) and its normalized position
    // (29, 30, 31).
    double* fields[] = {&eyes.leftEyeX,
                        &eyes.leftEyeY,
                        &eyes.leftEyeZ,
                        &eyes.leftEyeXNormalized,
                        &eyes.leftEyeYNormalized,
                        &eyes.leftEyeZNormalized,
                        &eyes.rightEyeX,
                        &eyes.rightEyeY,
                        &eyes.rightEyeZ,
                        &eyes.rightEyeXNormalized,
                        &eyes.rightEyeYNormalized,
                        &eyes.rightEyeZNormalized};
    for (int i = 0; i < 12; ++i)
    {
        *fields[i] = k + i;
    }
    return eyes;
}

// Takes k back from the left eye's x and checks the other eleven numbers against it, in the order
// EyesOf fills them. The gaze point is checked only against itself: the sending threads give it y
// = 2x, which still holds after the correction at a DPI scale of 1. The numbers are small and
// whole, so sums like k + 11 are exact and need no tolerance.
bool Whole(const EyeXData& d)
{
    const double k = d.leftEye.x;
    const Vec3 expected[] = {{k, k + 1, k + 2}, {k + 3, k + 4, k + 5}, {k + 6, k + 7, k + 8}, {k + 9, k + 10, k + 11}};
    return d.leftEye == expected[0] && d.leftEyeNormalized == expected[1] && d.rightEye == expected[2] &&
           d.rightEyeNormalized == expected[3] && d.gazeScreen.y == 2 * d.gazeScreen.x;
}

// The order of the members matters: m_tracker is declared last and so destroyed first, while the
// log and dpiScale, which its window reads through this, still exist.
class EyeTrackerTest : public ::testing::Test
{
protected:
    // Makes the component at the first call, so a test sets library, dpiScale and the failing
    // entry points before it. After destroy() the next call makes a new component on whatever
    // library then holds. m_tracker has no lock, so this is for the test's own thread; the handler
    // threads go through library instead.
    CTobiiEyeX& tracker()
    {
        if (!m_tracker)
        {
            EyeTrackerWindow window;
            window.dpiScale = [this] { return dpiScale; };
            // With this shift the screen point (200, 100) becomes (190, 80) in the client, so a
            // missing or doubled conversion shows in the numbers.
            window.screenToClient = [](const Point& p) { return Point(p.x - 10, p.y - 20); };
            // A null library gives the component a null client, the case of no client at all.
            m_tracker = std::make_unique<CTobiiEyeX>(
                library ? std::make_unique<test::FakeEyeXClient>(library) : nullptr, window);
        }
        return *m_tracker;
    }
    // Runs the component's destructor at once, so a test can check the calls and log lines of its
    // shutdown. Does nothing when there is no component.
    void destroy() { m_tracker.reset(); }
    std::vector<String> lines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : log.lines())
        {
            texts.push_back(line.text);
        }
        return texts;
    }

    test::LogCapture log;
    std::shared_ptr<FakeEyeXLibrary> library = std::make_shared<FakeEyeXLibrary>();
    double dpiScale = 1.0;

private:
    std::unique_ptr<CTobiiEyeX> m_tracker;
};

TEST_F(EyeTrackerTest, WithoutTheLibraryNothingStartsAndNothingIsSaid)
{
    // The first round has no client at all, the second a client whose load() answers Absent. Both
    // must look the same from outside.
    for (const bool none : {true, false})
    {
        library = none ? nullptr : std::make_shared<FakeEyeXLibrary>();
        if (library)
        {
            library->load = dev::RuntimeLoad::Absent;
        }
        // Without this the second round would go on testing a component made for the first.
        destroy();
        EXPECT_FALSE(tracker().start());
        EXPECT_FALSE(tracker().isAvailable());
        // With nothing started update() still returns true, while getData() and hasNewData()
        // return false.
        EXPECT_TRUE(tracker().update());
        EyeXData data;
        EXPECT_FALSE(tracker().getData(data));
        EXPECT_FALSE(tracker().hasNewData());
        // Destroyed before the log is looked at, so a line written at shutdown would be caught
        // too.
        destroy();
        EXPECT_TRUE(lines().empty());
    }
}

TEST_F(EyeTrackerTest, MissingEntryPointsAreOneFailLine)
{
    library->load = dev::RuntimeLoad::EntryPointsMissing;
    EXPECT_FALSE(tracker().start());
    EXPECT_FALSE(tracker().isAvailable());
    // An ASSERT, because the checks below index into the log.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, Found);
    EXPECT_EQ(log.lines()[1].level, LogLevel::Fail);
    EXPECT_EQ(log.lines()[1].text, u"Tobii.EyeX.Client.dll 関数のロードに失敗しました。");
}

TEST_F(EyeTrackerTest, TwoStartsEnableTheConnectionOnce)
{
    EXPECT_TRUE(tracker().start());
    EXPECT_TRUE(tracker().start());
    EXPECT_EQ(library->callsOf("EnableConnection"), 1);
    EXPECT_EQ(library->callsOf("CreateContext"), 1);
    EXPECT_EQ(lines(), (std::vector<String>{Found, Loaded, Ready}));
    // The presence handler is registered at start. "eyeTracking" is not in the list because no
    // connection has been reported yet.
    EXPECT_EQ(library->statePaths(), std::vector<std::string>{"userPresence"});
    tracker().stop();
    tracker().stop();
    EXPECT_EQ(library->callsOf("DisableConnection"), 1);
    // A stopped component can start again. destroy() then finds it running and disconnects a
    // second time, while one context serves both runs and is shut down once.
    EXPECT_TRUE(tracker().start());
    destroy();
    EXPECT_EQ(library->callsOf("DisableConnection"), 2);
    EXPECT_EQ(library->callsOf("ShutdownContext"), 1);
    EXPECT_EQ(library->callsOf("UninitializeEyeX"), 1);
    EXPECT_EQ(library->live(), 0) << "snapshot and context given back";
}

TEST_F(EyeTrackerTest, AFailingStepOfTheContextLogsItsLineAndGivesBackWhatItGot)
{
    struct Case
    {
        const char* entry;
        const char16_t* line;
    };
    // The four steps that build the snapshot share one log line, so for them the entry name in the
    // trace tells which one failed.
    const Case cases[] = {
        {"InitializeEyeX", u"failed: txInitializeEyeX()"},
        {"CreateContext", u"failed: txCreateContext()"},
        {"CreateGlobalInteractorSnapshot", u"failed: initGlobalInteractorSnapshot()"},
        {"CreateInteractorBehavior", u"failed: initGlobalInteractorSnapshot()"},
        {"CreateGazePointDataBehavior", u"failed: initGlobalInteractorSnapshot()"},
        {"CreateFixationDataBehavior", u"failed: initGlobalInteractorSnapshot()"},
        {"RegisterConnectionStateChangedHandler", u"failed: txRegisterConnectionStateChangedHandler()"},
        {"RegisterEventHandler", u"failed: txRegisterEventHandler()"},
        {"RegisterStateChangedHandler", u"failed: txRegisterStateChangedHandler()"},
        {"EnableConnection", u"failed: txEnableConnection()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        library = std::make_shared<FakeEyeXLibrary>();
        library->fail(c.entry);
        destroy();
        log.clear();
        // The connection is enabled after the context is ready, so Ready is already in the log
        // when that step fails. In the other cases start() gives up before that line.
        const bool contextMade = c.entry == std::string("EnableConnection");
        EXPECT_FALSE(tracker().start());
        EXPECT_EQ(lines(), contextMade ? (std::vector<String>{Found, Loaded, Ready, c.line})
                                       : (std::vector<String>{Found, Loaded, c.line}));
        destroy();
        // Handles made before the failing step must be back. When CreateInteractorBehavior fails,
        // for example, the context, the snapshot and the interactor are already out.
        EXPECT_EQ(library->live(), 0);
        const bool initialized = c.entry != std::string("InitializeEyeX");
        EXPECT_EQ(library->callsOf("UninitializeEyeX"), initialized ? 1 : 0);
    }
}

TEST_F(EyeTrackerTest, AFailedShutdownIsLoggedWithItsCode)
{
    // Both steps fail, which shows that a failed shutdown does not keep the component from
    // releasing the context. The number expected below is FakeEyeXLibrary::Failed, 0x20000503, in
    // decimal.
    library->fail("ShutdownContext");
    library->fail("ReleaseContext");
    ASSERT_TRUE(tracker().start());
    log.clear();
    destroy();
    EXPECT_EQ(lines(),
              (std::vector<String>{u"failed: txShutdownContext() : 536872195", u"failed: txReleaseContext()"}));
}

TEST_F(EyeTrackerTest, PointsAreCorrectedForTheDPIScaleAndTakenToTheClient)
{
    dpiScale = 1.5;
    ASSERT_TRUE(tracker().start());
    // The handler runs on this thread inside sendEvent, so the data is in when the call returns.
    // Divided by 1.5, the gaze (300, 150) becomes (200, 100) and the fixation (450, 75) becomes
    // (300, 50); the client points are these less (10, 20).
    library->sendEvent(
        {std::nullopt, dev::EyeXGazePoint{2, 10.0, 300.0, 150.0}, dev::EyeXFixation{2, 1, 11.0, 450.0, 75.0}});
    ASSERT_TRUE(tracker().update());
    ASSERT_TRUE(tracker().hasNewData());
    EyeXData data;
    ASSERT_TRUE(tracker().getData(data));
    // Reading the data takes the flag down until something newer comes.
    EXPECT_FALSE(tracker().hasNewData());
    EXPECT_EQ(data.gazeScreen, Point(200, 100));
    EXPECT_EQ(data.gazeClient, Vec2(190.0, 80.0));
    EXPECT_EQ(data.fixationScreen, Point(300, 50));
    EXPECT_EQ(data.fixationClient, Vec2(290.0, 30.0));
    // The larger of the two timestamps sent, 10 and 11.
    EXPECT_EQ(tracker().latestTimestamp(), 11.0);

    // Nothing newer: the update changes nothing.
    library->sendEvent({std::nullopt, dev::EyeXGazePoint{2, 9.0, 30.0, 30.0}, std::nullopt});
    ASSERT_TRUE(tracker().update());
    EXPECT_FALSE(tracker().hasNewData());
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_EQ(data.gazeScreen, Point(200, 100));

    // A point past any screen is clamped, one that is no number is 0.
    library->sendEvent({std::nullopt, dev::EyeXGazePoint{2, 12.0, 1e300, std::nan("")}, std::nullopt});
    ASSERT_TRUE(tracker().update());
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_EQ(data.gazeScreen, Point(2147483647, 0));
}

TEST_F(EyeTrackerTest, TheConnectionAsksForTheTrackersStateOnceAndPresenceFollows)
{
    library->stateToAnswer.displaySize = dev::EyeXSize2{520.0, 290.0};
    // The fractions are there to be cut off: 1920.7 and 1080.2 come out as 1920 and 1080.
    library->stateToAnswer.screenBounds = dev::EyeXSize2{1920.7, 1080.2};
    ASSERT_TRUE(tracker().start());
    library->connect(0);
    EXPECT_EQ(library->callsOf("CommitSnapshotAsync"), 0) << "only the connected state starts the data";
    // The fake answers the state request inside connect(), so the sizes are in when it returns.
    library->connect();
    EXPECT_EQ(library->callsOf("CommitSnapshotAsync"), 1);
    EXPECT_EQ(library->statePaths(), (std::vector<std::string>{"userPresence", "eyeTracking"}));

    FakeEyeXLibrary::State later;
    // Another size, which must not replace the one read at the connection.
    later.displaySize = dev::EyeXSize2{1.0, 1.0};
    later.presence = 1;
    library->sendState(later);
    ASSERT_TRUE(tracker().update()) << "a presence change is news";
    EyeXData data;
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_EQ(data.displaySize, Vec2(520.0, 290.0)) << "read once a run";
    EXPECT_EQ(data.screenBounds, Point(1920, 1080));
    EXPECT_TRUE(data.userPresent);

    later.presence = 0;
    library->sendState(later);
    tracker().update();
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_FALSE(data.userPresent);

    // Eyes seen while the tracker says nobody is there: somebody is.
    library->sendEvent({EyesOf(20.0), std::nullopt, std::nullopt});
    tracker().update();
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_TRUE(data.userPresent);
    EXPECT_EQ(data.leftEye, Vec3(20.0, 21.0, 22.0));
    EXPECT_EQ(data.rightEyeNormalized, Vec3(29.0, 30.0, 31.0));

    library->fail("GetStateAsync");
    log.clear();
    // Connecting again asks for the state again; this time the request is refused and the refusal
    // logged.
    library->connect();
    EXPECT_EQ(lines(), std::vector<String>{u"Failed to initialize the data stream."});
}

TEST_F(EyeTrackerTest, HandlersOnManyThreadsLeaveWholeRecordsAndTheNewestTimestamp)
{
    ASSERT_TRUE(tracker().start());
    constexpr int Threads = 4;
    constexpr int Events = 3000;
    std::atomic<int> running{Threads};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // Each thread's timestamps rise and fall, and cross the others'.
                std::vector<int> order(Events);
                for (int i = 0; i < Events; ++i)
                {
                    // Thread t gets t, t + 4, t + 8 and so on, so no two threads share a
                    // timestamp, and the largest of all is 2999 * 4 + 3 = 11999.
                    order[std::size_t(i)] = i * Threads + t;
                }
                // Seeded with t, so the threads shuffle differently but a thread's order does not
                // change from run to run.
                std::shuffle(order.begin(), order.end(), std::mt19937(unsigned(t)));
                for (const int k : order)
                {
                    const double d = double(k);
                    library->sendEvent({EyesOf(d), dev::EyeXGazePoint{2, d, d, 2 * d}, std::nullopt});
                }
                // Counted down after the thread's last event, so the loop below goes on until
                // every event has been delivered.
                running.fetch_sub(1);
            });
    }
    double previous = 0.0;
    int whole = 0;
    while (running.load() > 0)
    {
        const double latest = tracker().latestTimestamp();
        EXPECT_GE(latest, previous) << "the newest timestamp fell";
        previous = latest;
        tracker().update();
        EyeXData data;
        // x is 0 until eye data has come in, and such a record has nothing to check. The event
        // with k = 0 is passed over with it.
        if (tracker().getData(data) && data.leftEye.x != 0.0)
        {
            ASSERT_TRUE(Whole(data)) << "a torn record at " << data.leftEye.x;
            ++whole;
        }
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(tracker().latestTimestamp(), double(Events * Threads - 1));
    tracker().update();
    EyeXData data;
    ASSERT_TRUE(tracker().getData(data));
    EXPECT_TRUE(Whole(data));
}

TEST_F(EyeTrackerTest, TheComponentGoesWhileHandlersRunAndTheyNoLongerTouchIt)
{
    ASSERT_TRUE(tracker().start());
    constexpr int Threads = 3;
    std::atomic<bool> stop{false};
    std::vector<std::atomic<int>> sent(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                FakeEyeXLibrary::State presence;
                presence.presence = 1;
                for (int k = 1; !stop.load(); ++k)
                {
                    library->sendEvent({EyesOf(k), dev::EyeXGazePoint{2, double(k), 1.0, 2.0}, std::nullopt});
                    library->sendState(presence);
                    library->connect();
                    sent[std::size_t(t)].fetch_add(1);
                }
            });
    }
    // True once each thread has finished at least 51 rounds beyond its mark. It looks at the
    // threads one by one, so a fast thread cannot make up for one that has hardly run.
    const auto allSentMoreThan = [&](const std::vector<int>& marks)
    {
        for (int t = 0; t < Threads; ++t)
        {
            if (sent[std::size_t(t)].load() <= marks[std::size_t(t)] + 50)
            {
                return false;
            }
        }
        return true;
    };
    // Marks of 0 make the test wait until every thread is well under way, so the component is
    // destroyed in the middle of their calls.
    std::vector<int> marks(Threads, 0);
    while (!allSentMoreThan(marks))
    {
        tracker().update();
    }
    destroy();
    for (int t = 0; t < Threads; ++t)
    {
        // Taken after destroy() has returned. A thread that gets more than 50 rounds past this
        // mark has therefore called the old handlers many times with the component gone. Marks
        // taken earlier would also count rounds from before.
        marks[std::size_t(t)] = sent[std::size_t(t)].load();
    }
    // The library goes on calling the handlers of the component that went.
    while (!allSentMoreThan(marks))
    {
        std::this_thread::yield();
    }
    // There is nothing to compare at the end: the test passes when the late calls neither crash
    // nor hang and the threads can be joined.
    stop.store(true);
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

} // namespace
