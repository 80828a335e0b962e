/*
 * Checks what one System::Update() does, in which order, and what ends the main loop. Fake
 * components write their calls to a journal, which the tests clear before the frame of interest
 * and then compare with the expected steps. Exit events are reported to the system component and
 * judged by the next Update() against the exit mask. The first frame after start() differs from
 * later ones, since nothing has been drawn that could be flushed or presented, so tests of drawing
 * run one frame beforehand.
 */
#include "engine/core/ExitEvent.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/renderer2d/TexturePicture.hpp"
#include "tests/support/CapturingRenderer2D.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sorv;

namespace {

// The journal's calls of the frame steps that matter for the order.
std::vector<std::string> FrameSteps(const test::FakeJournal& journal)
{
    // Used as a set: the order here means nothing, and the result keeps the order and the repeats
    // of the journal. Calls outside the list are dropped, so other entries in the journal do not
    // disturb the comparison.
    static const std::vector<std::string> steps = {
        "Window.show",      "Splash.stop",
        "GUI.updateAll",    "GUI.drawAll",
        "Graphics.flush",   "MediaPlayer.isPlaying",
        "Graphics.present", "FileMonitor.update",
        "Window.update",    "Profiler.checkAssetChurn",
        "Graphics.clear",   "MediaPlayer.update",
        "Addon.updateAll",
    };
    std::vector<std::string> found;
    for (const std::string& call : journal.calls())
    {
        if (std::find(steps.begin(), steps.end(), call) != steps.end())
        {
            found.push_back(call);
        }
    }
    return found;
}

class SystemFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.start());
        // Drops the calls made while starting, so the journal begins with the first frame.
        t.journal.clear();
    }
    test::TestEngine t;
};

} // namespace

TEST_F(SystemFrame, TheFirstFrameShowsTheWindowAndPresentsNothing)
{
    EXPECT_TRUE(System::Update());
    const std::vector<std::string> expected = {
        "Window.show",    "Splash.stop",        "FileMonitor.update", "Window.update", "Profiler.checkAssetChurn",
        "Graphics.clear", "MediaPlayer.update", "Addon.updateAll",
    };
    EXPECT_EQ(FrameSteps(t.journal), expected);
}

TEST_F(SystemFrame, LaterFramesDrawTheOverlayFlushAndPresent)
{
    // The first frame, with its window and splash steps, is run and cleared away so that the next
    // one shows the usual sequence.
    EXPECT_TRUE(System::Update());
    t.journal.clear();
    EXPECT_TRUE(System::Update());
    const std::vector<std::string> expected = {
        "GUI.updateAll",    "GUI.drawAll",        "Graphics.flush",  "MediaPlayer.isPlaying",
        "Graphics.present", "FileMonitor.update", "Window.update",   "Profiler.checkAssetChurn",
        "Graphics.clear",   "MediaPlayer.update", "Addon.updateAll",
    };
    EXPECT_EQ(FrameSteps(t.journal), expected);
}

TEST(SystemFrameSteps, AFailedStepEndsTheLoopAndSkipsTheRest)
{
    struct Case
    {
        // The journal makes this step answer false, and Update() must then return false as well.
        const char* failing;
        const char* notCalled; // the next step that must not run
    };
    const Case cases[] = {
        {"Graphics.flush", "Graphics.present"},
        {"Graphics.present", "FileMonitor.update"},
        {"Window.update", "Profiler.checkAssetChurn"},
        {"MediaPlayer.update", "Addon.updateAll"},
        {"Addon.updateAll", nullptr},
    };
    for (const Case& c : cases)
    {
        test::TestEngine engine;
        ASSERT_TRUE(engine.start());
        // Flush and present do not run in the first frame, so a failure set for them would have no
        // effect without this one.
        ASSERT_TRUE(System::Update());
        engine.journal.answer(c.failing, false);
        engine.journal.clear();
        EXPECT_FALSE(System::Update()) << c.failing;
        // The last step has no successor to check.
        if (c.notCalled)
        {
            const auto calls = engine.journal.calls();
            EXPECT_EQ(std::count(calls.begin(), calls.end(), c.notCalled), 0) << c.failing;
        }
        engine.destroy();
    }
}

TEST_F(SystemFrame, APlayingVideoIsDrawnBetweenFlushAndPresent)
{
    ASSERT_TRUE(System::Update());
    t.mediaPlayer->setPlaying(true);
    t.journal.clear();
    EXPECT_TRUE(System::Update());
    std::vector<std::string> drawing;
    for (const std::string& call : t.journal.calls())
    {
        // rfind with position 0 tests for the prefix. Graphics.clear is left out because it comes
        // after the present and prepares the next picture.
        if (call.rfind("Graphics.", 0) == 0 && call != "Graphics.clear")
        {
            drawing.push_back(call);
        }
    }
    EXPECT_EQ(drawing, (std::vector<std::string>{"Graphics.flush", "Graphics.drawVideo", "Graphics.present"}));

    // Once playback stops, the frame must go back to presenting without the video.
    t.mediaPlayer->setPlaying(false);
    t.journal.clear();
    EXPECT_TRUE(System::Update());
    const auto calls = t.journal.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Graphics.drawVideo"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Graphics.present"), 1);
}

TEST_F(SystemFrame, CountsEveryFrameAndEndsOnADueExitEvent)
{
    ISorvantSystem* system = SorvantEngine::GetSystem();
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(System::Update());
    }
    EXPECT_EQ(system->getFrameCount(), 5);

    // A left click does not end the loop under the default mask, but the program can still read it
    // after the update.
    system->reportEvent(ExitEvent::LeftClick);
    EXPECT_TRUE(System::Update());
    EXPECT_EQ(system->previousEvents(), ExitEvent::LeftClick);

    system->reportEvent(ExitEvent::EscapeKey | ExitEvent::AnyKey);
    EXPECT_FALSE(System::Update());
    EXPECT_FALSE(System::Update()); // the event stays due
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"System::Update() : ExitEvent EscapeKey"));
    // Updates that return false count too: 5, then 1 with the click, then 2 with the due event.
    EXPECT_EQ(system->getFrameCount(), 8);
    system->resetFrameCount();
    EXPECT_EQ(system->getFrameCount(), 0);
}

TEST_F(SystemFrame, ExitEndsTheLoopWithItsOwnLine)
{
    System::Exit();
    EXPECT_FALSE(System::Update());
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"System::Update() : ExitEvent System::Exit() called"));
}

TEST_F(SystemFrame, TheMaskDecidesWhichEventsEnd)
{
    ISorvantSystem* system = SorvantEngine::GetSystem();
    // Replaces the whole mask, so the close button no longer ends the loop and a left click does.
    System::SetExitEventMask(ExitEvent::LeftClick);
    system->reportEvent(ExitEvent::CloseButton);
    EXPECT_TRUE(System::Update());
    system->reportEvent(ExitEvent::LeftClick);
    EXPECT_FALSE(System::Update());
    EXPECT_TRUE(t.log.contains(LogLevel::Info, u"System::Update() : ExitEvent LeftClick"));
}

TEST_F(SystemFrame, WithoutAMaskTheProgramSeesCloseAndEscapeForOneFrame)
{
    ISorvantSystem* system = SorvantEngine::GetSystem();
    // With an empty mask no reported event ends the loop. The program sees the events after the
    // next update, and the update after that clears them.
    System::SetExitEventMask(0);
    system->reportEvent(ExitEvent::CloseButton | ExitEvent::EscapeKey);
    EXPECT_TRUE(System::Update());
    EXPECT_EQ(System::PreviousEvents(), ExitEvent::CloseButton | ExitEvent::EscapeKey);
    EXPECT_TRUE(System::Update());
    EXPECT_EQ(System::PreviousEvents(), 0);
    // Exit() does not go through the mask and still ends the loop.
    System::Exit();
    EXPECT_FALSE(System::Update());
}

// Uses no fixture, so no engine exists. The calls must cope with that, and a negative sleep must
// return instead of waiting.
TEST(SystemWithoutEngine, UpdateIsFalseAndSleepOfANegativeTimeReturns)
{
    EXPECT_EQ(System::PreviousEvents(), 0);
    System::SetExitEventMask(0); // nothing to set; must not crash
    EXPECT_FALSE(System::Update());
    System::Exit(); // nothing to exit; must not crash
    System::Sleep(-5);
}

TEST(SystemFrameOverlay, TheEngineDrawsWithTheDefaultStateAndTheProgramKeepsItsOwn)
{
    test::TestEngine t;
    test::CapturingRenderer2D* renderer = nullptr;
    // The factory also stores the renderer in a local pointer, so the test can read what it
    // captured.
    t.factories.set<ISorvantRenderer2D>([&renderer] { return renderer = new test::CapturingRenderer2D(); });
    ASSERT_TRUE(t.start());
    // The first frame draws no overlay, so the cursor appears in the second.
    ASSERT_TRUE(System::Update());
    // The custom cursor is what the engine draws in this frame.
    SorvantEngine::GetCursor()->setStyle({CursorStyle::Custom, PictureOf({}), {}});

    // Several fields differ from the default, so a field that the engine forgets to reset or to
    // restore would show in the comparisons below.
    RenderState2D program = RenderState2D::Default(1);
    program.transform = Mat3x2::Identity().translated(5, 6);
    program.blend = BlendState::AddBlend;
    program.scissorRect = Rect{1, 2, 3, 4};
    program.depth = 12;
    program.stencilReference = 3;
    Renderer2D::SetRenderState(program);
    const Mat3x2 cursorTransform{2, 0, 0, 2, 10, 0};
    ISorvantInput* input = SorvantEngine::GetInput();
    input->setTransform(cursorTransform);

    ASSERT_TRUE(System::Update());
    ASSERT_EQ(renderer->texturedRects.size(), 1u);
    // While the engine draws its cursor, both the render state and the input transform must be the
    // defaults, or the program's shift and scissor would apply to the cursor too.
    EXPECT_EQ(renderer->texturedRects[0].state, RenderState2D::Default(0));
    EXPECT_EQ(renderer->texturedRects[0].cursorTransform, Mat3x2::Identity());
    // After the frame, both must be back as the program set them.
    EXPECT_EQ(Renderer2D::GetRenderState(), program);
    EXPECT_EQ(input->getMouse().transform, cursorTransform);
}
