/*
 * Runs the engine from start to shutdown through RunEngine, with a lambda as the application's
 * main, and checks the exit code, the log and the journal of the fakes. Main runs on a thread of
 * its own while the calling thread serves the window and the message boxes. What main writes into
 * the test's locals is therefore read only after RunEngine has returned. The last test has no run:
 * it creates the engine and serves the UI requests by hand.
 */
#include "engine/core/ExitEvent.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/System.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/CMessageBox.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <unistd.h>

using namespace sorv;
namespace pd = sorv::platform::dialogs;

namespace {

// The texts of the logged lines from the first that equals `from`.
std::vector<String> LinesFrom(const test::LogCapture& log, const String& from)
{
    // Also serves as the flag that the first line was found: once it holds something, each later
    // line is added. Without a match it stays empty.
    std::vector<String> texts;
    for (const test::LoggedLine& line : log.lines())
    {
        if (!texts.empty() || line.text == from)
        {
            texts.push_back(line.text);
        }
    }
    return texts;
}

} // namespace

// The run ends here because main returns, not because of an exit event.
TEST(EngineRun, RunsMainOnItsOwnThreadAndShutsDownInOrder)
{
    test::TestEngine t;
    std::thread::id mainThread;
    int frames = 0;
    const int code = RunEngine(t.factories,
                               [&]
                               {
                                   mainThread = std::this_thread::get_id();
                                   // The count is tested first, so System::Update() is called
                                   // exactly three times.
                                   while (frames < 3 && System::Update())
                                   {
                                       ++frames;
                                   }
                               });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 3);
    EXPECT_NE(mainThread, std::this_thread::get_id());
    const std::vector<String> expected = {
        u"メインスレッドを開始しました。",
        u"<hr width=\"76%\">",
        u"<hr width=\"76%\">",
        u"メインスレッドを終了しました。",
        u"ウィンドウメッセージの終了を待機中です。",
        u"ウィンドウ表示を終了しました。",
        u"エンジンを終了しました。",
    };
    // Leaves out what the start logged before main's thread began.
    std::vector<String> shutdown = LinesFrom(t.log, expected[0]);
    // Checked before the last line is dropped, as its text changes from run to run and cannot be
    // compared. The rest must match in full, so an extra line in the shutdown fails too.
    ASSERT_EQ(shutdown.size(), expected.size() + 1); // and the end time
    shutdown.pop_back();
    EXPECT_EQ(shutdown, expected);
    const auto calls = t.journal.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Window.destroy"), 1);
    EXPECT_EQ(SorvantEngine::Instance(), nullptr);
}

// Without a logger there is nowhere to report to, so the run returns -1 before main, and the
// journal holds nothing but the refused call.
TEST(EngineRun, AFailedLoggerStartEndsTheProcessWithoutABox)
{
    test::TestEngine t;
    t.journal.answer("Logger.init", false);
    bool mainRan = false;
    EXPECT_EQ(RunEngine(t.factories, [&] { mainRan = true; }), -1);
    EXPECT_FALSE(mainRan);
    // No component started and no box shown.
    EXPECT_EQ(t.journal.calls(), std::vector<std::string>{"Logger.init"});
}

// Here the logger works, so the failure is both logged and shown, and main is never called.
TEST(EngineRun, AFailedEngineStartShowsTheBoxAndExitsWithMinusOne)
{
    test::TestEngine t;
    t.journal.answer("Window.init", false);
    bool mainRan = false;
    EXPECT_EQ(RunEngine(t.factories, [&] { mainRan = true; }), -1);
    EXPECT_FALSE(mainRan);
    const auto shown = t.journal.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Sorvant 初期化エラー");
    EXPECT_EQ(shown[0].text, u"エンジンの初期化に失敗しました。詳細は生成されたログファイルを確認してください。");
    EXPECT_TRUE(t.log.contains(LogLevel::Error, u"エンジンの初期化に失敗したため、アプリケーションを終了します。"));
    const auto calls = t.journal.calls();
    const auto topmost = std::find(calls.begin(), calls.end(), "Window.setTopmost");
    // Has to stop the test on failure, since the next lines read the two entries after this one.
    // They must follow directly: the splash is stopped before the box appears.
    ASSERT_NE(topmost, calls.end());
    EXPECT_EQ(*(topmost + 1), "Splash.stop");
    EXPECT_EQ(*(topmost + 2), "MessageBox.show");
}

// A quit message does not end main from outside. It becomes an exit event that makes
// System::Update() return false, and main then leaves its loop by itself.
TEST(EngineRun, AQuitMessageDuringTheRunCountsAsTheCloseButton)
{
    test::TestEngine t;
    bool endedByUpdate = false;
    const int code = RunEngine(t.factories,
                               [&]
                               {
                                   t.journal.postQuit();
                                   // The application ends only when the frame says so.
                                   while (System::Update())
                                   {
                                       System::Sleep(1);
                                   }
                                   // Reached only by leaving the loop normally, so it stays false
                                   // if the run ends in another way.
                                   endedByUpdate = true;
                               });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(endedByUpdate);
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"System::Update() : ExitEvent CloseButton"));
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"メインスレッドを終了しました。"));
}

// SIGTERM closes the first box, which answers Cancel, and then arrives as a close button event
// that the empty mask keeps from ending the run. SIGINT closes the second box in the same way, but
// after it System::Update() returns false in spite of the mask.
TEST(EngineRun, ASignalClosesTheOpenBoxAsTheCloseButtonAndASecondEndsTheRunWhateverTheMask)
{
    test::TestEngine t;
    // The real message box component on scripted dialogs, as the closing of an open box is what is
    // tested.
    t.factories.set<ISorvantMessageBox>([&t] { return new CMessageBox(t.dialogs); });
    // Neither box is answered: only the signals close them.
    t.dialogs.keepOpen();
    t.dialogs.keepOpen();
    // A separate thread is needed because main is blocked inside show() while a box is open.
    std::thread sender(
        [&t]
        {
            // Waiting for the box makes sure that the signal finds it open. The second wait counts
            // both boxes, so SIGINT cannot be sent while the first is still the only one.
            t.dialogs.waitUntilShown(1);
            ::kill(::getpid(), SIGTERM);
            t.dialogs.waitUntilShown(2);
            ::kill(::getpid(), SIGINT);
        });
    int32 firstAnswer = 0;
    int32 eventsAfterTheFirst = 0;
    int32 secondAnswer = 0;
    int framesAfterTheSecond = 0;
    const int code = RunEngine(
        t.factories,
        [&]
        {
            // The program ends on its own terms, as one that asks about unsaved work does.
            System::SetExitEventMask(0);
            // Returns only when the signal has closed the box.
            firstAnswer = SorvantEngine::GetMessageBox()->show(u"Box", u"first", pd::MessageBoxStyle::OKCancel);
            // The close button follows the closed box; the bound only turns
            // a lost event into a failure.
            for (int frame = 0; frame < 100000 && eventsAfterTheFirst == 0; ++frame)
            {
                // With the mask at 0 the event is reported through PreviousEvents() but does not
                // stop the frames.
                EXPECT_TRUE(System::Update());
                eventsAfterTheFirst = System::PreviousEvents();
            }
            secondAnswer = SorvantEngine::GetMessageBox()->show(u"Box", u"unsaved?", pd::MessageBoxStyle::YesNoCancel);
            // The first call is expected to return false already, so the body never runs and the
            // count stays 0.
            while (System::Update())
            {
                ++framesAfterTheSecond;
            }
        });
    // The thread uses the test engine and must have ended before that is destroyed.
    sender.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(firstAnswer, pd::MessageBoxId::Cancel) << "closed as cancelled";
    EXPECT_EQ(eventsAfterTheFirst, ExitEvent::CloseButton) << "heard as the close button";
    EXPECT_EQ(secondAnswer, pd::MessageBoxId::Cancel);
    EXPECT_EQ(framesAfterTheSecond, 0) << "the second signal ends the run at once";
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"System::Update() : ExitEvent System::Exit() called"));
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"エンジンを終了しました。")) << "through the shutdown";
}

// The exception must not leave main's thread, where it would terminate the process. Its text is
// logged as an error, the exit code becomes -1 and the shutdown goes through its usual steps.
TEST(EngineRun, AnExceptionFromMainIsLoggedAndTheEngineStillShutsDown)
{
    test::TestEngine t;
    const int code = RunEngine(t.factories,
                               []
                               {
                                   System::Update();
                                   throw std::runtime_error("chart missing");
                               });
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(t.log.contains(LogLevel::Error, u"chart missing"));
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"ウィンドウ表示を終了しました。"));
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"エンジンを終了しました。"));
}

// Each frame creates and releases one asset. The thirtieth such frame in a row, index 29, ends the
// run, and the box appears on the UI thread although the reports came from main's thread.
TEST(EngineRun, TheChurnBoxOfTheApplicationThreadIsShownOnTheUIThread)
{
    test::TestEngine t;
    bool loopEnded = false;
    const int code = RunEngine(t.factories,
                               [&]
                               {
                                   ISorvantProfiler* profiler = SorvantEngine::GetProfiler();
                                   // The bound lies above the expected 30 frames, so a run that is
                                   // never stopped fails the test and does not hang it.
                                   for (int frame = 0; frame < 40; ++frame)
                                   {
                                       profiler->reportAssetCreation();
                                       profiler->reportAssetRelease();
                                       if (!System::Update())
                                       {
                                           // Stays false if the run stops earlier or later than
                                           // that frame.
                                           loopEnded = frame == 29;
                                           break;
                                       }
                                   }
                               });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loopEnded);
    const auto shown = t.journal.boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Sorvant アセットエラー");
    EXPECT_TRUE(shown[0].onUIThread);
}

// A kind that nobody handles must still be answered, or the thread that asked would wait for ever.
TEST(EngineRun, UnknownUIRequestsAreCompletedWithZero)
{
    test::TestEngine t;
    // Creates the components without a run, so this one thread both asks and serves.
    t.create();
    ISorvantNotifier* notifier = SorvantEngine::GetNotifier();
    for (int32 kind : {2, 6, 7, 8, 100})
    {
        notifier->request(kind);
        // From the second kind on, this also shows that a new request clears the answer to the one
        // before.
        EXPECT_FALSE(notifier->poll().hasValue());
        ServeUIRequest();
        // Polling does not use up the answer: the next line polls again and reads the value.
        ASSERT_TRUE(notifier->poll().hasValue()) << kind;
        EXPECT_EQ(notifier->poll().value(), 0) << kind;
    }
    // Must return without waiting and leave no request behind.
    ServeUIRequest(); // nothing pending
    EXPECT_EQ(notifier->pendingKind(), 0);
}
