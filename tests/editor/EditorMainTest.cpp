// Main's run on the test engine (scripted window system, recording GPU,
// scripted boxes): the window it asks for, config.ini, the frame's overlay
// line, and close and Escape, which end the program only when the editor
// allows it.
#include "app/editor/Main.hpp"

#include "app/editor/Editor.hpp"
#include "app/editor/EditorMessageBox.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/System.hpp"
#include "engine/window/CMessageBox.hpp"
#include "engine/window/Window.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/editor/ChartFixtures.hpp"
#include "tests/editor/PlaybackEngine.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace sorv;
using fumenta::Editor;
using platform::window::InputEvent;
using platform::window::InputEventKind;
namespace pd = sorv::platform::dialogs;

namespace {

// Runs the editor's main loop for a few frames and steers it from a callback that is called in
// every frame. The callback looks at the live editor and queues window events; run() then lets the
// window system deliver them, so the editor reacts in the frame after. Answers for boxes are
// queued before the run and used up in order. The tests therefore read as frame by frame scripts,
// and the number of frames tells when the program ended.
InputEvent Event(InputEventKind kind, std::uint16_t scanCode = 0)
{
    InputEvent event;
    event.kind = kind;
    event.scanCode = scanCode;
    return event;
}
constexpr std::uint16_t EscapeScanCode = 0x29;

class EditorMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are registered before the engine starts, so that boxes go to the scripted dialogs
        // and overlay text ends up in m_printed.
        m_engine.factories.set<ISorvantMessageBox>([this] { return new CMessageBox(m_engine.dialogs); });
        m_engine.factories.set<ISorvantApplicationUtility>([this]
                                                           { return new sorv::test::PrintedOverlay(m_printed); });
        ASSERT_TRUE(m_engine.startWithWindow());
    }

    // Runs Main's run in a folder of its own, `step` after each frame with
    // the frame's number (from 0), then the window system's turn. A loop
    // still running after 50 frames is ended; the frames it ran.
    int run(const std::function<void(Editor&, int)>& step)
    {
        // Makes relative paths such as config.ini resolve inside m_folder, away from the files of
        // other tests.
        const sorv::test::WorkingDirectoryScope workingDirectory(m_folder);
        int frames = 0;
        fumenta::RunEditor(
            [&](Editor& editor)
            {
                step(editor, frames);
                // The step has already seen the number before this increment, so it counts from 0.
                // The limit turns a program that refuses to end into a wrong frame count and not a
                // hang.
                if (++frames == 50)
                {
                    System::Exit();
                }
                // Comes after the step, so an event queued there is delivered within the same
                // frame and acted on in the next.
                SorvantEngine::GetWindow()->processMessages(100);
            });
        return frames;
    }

    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        // Keeps the order in which the boxes were shown, so tests can compare the whole sequence
        // at once.
        for (const pd::ShownDialog& shown : m_engine.dialogs.shown())
        {
            texts.push_back(shown.text);
        }
        return texts;
    }

    sorv::test::TestEngine m_engine;
    String m_printed;
    std::filesystem::path m_folder = sorv::test::NewScratchFolder();
};

TEST_F(EditorMainTest, MainSetsUpTheWindowReadsConfigAndPrintsTheFrameRate)
{
    sorv::test::WriteFileBytes(m_folder / "config.ini", "[SimulatorPath]\nostrel=sim/run.sh\n");
    String title;
    Size size;
    String simulatorPath;
    String overlay;
    String frameRateLine;
    // Starts as true, so the later check for false can only pass if the step really ran. The
    // values are copied out because the editor is only at hand during the run.
    bool modified = true;
    const int frames = run(
        [&](Editor& editor, int frame)
        {
            // Only the first frame is recorded; the step is called once more before Escape ends
            // the loop.
            if (frame == 0)
            {
                title = Window::GetTitle();
                size = Window::Size();
                simulatorPath = editor.simulatorPath;
                overlay = m_printed;
                // The rate changes only inside System::Update.
                frameRateLine = u"FPS:" + Format(Profiler::FrameRate()) + u"\n";
                modified = editor.modified;
                m_engine.script->queue(Event(InputEventKind::KeyDown, EscapeScanCode));
            }
        });

    EXPECT_EQ(title, u"Fumenta");
    EXPECT_EQ(size, (Size{1024, 768}));
    EXPECT_EQ(simulatorPath, u"sim/run.sh") << "as written: relative to the working directory";
    // Only the beginning is compared, since the overlay may hold more lines after the frame rate.
    EXPECT_TRUE(overlay.startsWith(frameRateLine)) << overlay.narrow();
    EXPECT_FALSE(modified) << "the new chart is laid out, not changed";
    EXPECT_EQ(frames, 2) << "Escape on an unchanged chart ends the program in the next frame";
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EditorMainTest, CloseAndEscapeAskBeforeAnEditIsLostAndOnlyTheAnswerEndsTheProgram)
{
    const std::string question = "譜面が変更されています。保存しますか？";
    // Cancel answers the close request and No the Escape after it.
    m_engine.dialogs.pressButton(pd::MessageBoxId::Cancel);
    m_engine.dialogs.pressButton(pd::MessageBoxId::No);
    std::vector<std::size_t> asked;
    const int frames = run(
        [&](Editor& editor, int frame)
        {
            // Counted before this frame's event is queued, so a question caused in frame 2 first
            // shows up in the entry of frame 3.
            asked.push_back(boxes().size());
            switch (frame)
            {
            case 0:
                // The added note is the edit that would be lost; without it Escape ends the
                // program unasked.
                fumenta::test::AddNote(editor, 0, 0, 2, 0, 2);
                editor.relayout();
                // A click is an exit event too, but not one that ends the
                // program.
                m_engine.script->queue(Event(InputEventKind::MouseButtonDown));
                break;
            // Frame 1 is left empty to show that the click had no late effect, as frame 3 does for
            // the cancelled close.
            case 2:
                m_engine.script->queue(Event(InputEventKind::CloseRequested));
                break;
            case 4:
                m_engine.script->queue(Event(InputEventKind::KeyDown, EscapeScanCode));
                break;
            }
        });

    EXPECT_EQ(boxes(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 0, 0, 1, 1, 2})) << "one question per close or Escape";
    EXPECT_EQ(frames, 6) << "Cancel kept the program running, No ended it";
}

TEST_F(EditorMainTest, EscapeAsksWhileTheHeaderEditorHoldsTypedTextButNotRightAfterABox)
{
    const std::string question = "譜面が変更されています。保存しますか？";
    // Three answers for three boxes: Cancel for the first question, OK for the plain box opened by
    // the step, No for the last question.
    m_engine.dialogs.pressButton(pd::MessageBoxId::Cancel);
    m_engine.dialogs.pressButton(pd::MessageBoxId::OK);
    m_engine.dialogs.pressButton(pd::MessageBoxId::No);
    std::vector<std::size_t> asked;
    String typedAfterCancel;
    bool stillEditing = false;
    const int frames = run(
        [&](Editor& editor, int frame)
        {
            asked.push_back(boxes().size());
            switch (frame)
            {
            case 0:
                editor.openHeaderEditor();
                // The text is only typed, not applied, so the question must come from the open
                // header editor and not from a change in the score.
                editor.headerPanel.getTextField(u"title").setText(u"Typed");
                m_engine.script->queue(Event(InputEventKind::KeyDown, EscapeScanCode));
                break;
            case 1:
                typedAfterCancel = editor.headerPanel.getTextField(u"title").text();
                // Editing stays switched off while the header editor is open, and the score's own
                // title is still empty because the typed one was never taken over.
                stillEditing = !editor.editingEnabled && editor.score.header.title.isEmpty();
                // A box, and the Escape pressed once more as it closed.
                static_cast<void>(fumenta::ShowEditorBox(u"box"));
                m_engine.script->queue(Event(InputEventKind::KeyDown, EscapeScanCode));
                break;
            case 2:
                // The same key one frame later does ask, so the Escape is ignored only directly
                // after a box.
                m_engine.script->queue(Event(InputEventKind::KeyDown, EscapeScanCode));
                break;
            }
        });

    EXPECT_EQ(boxes(), (std::vector<std::string>{question, "box", question}));
    // The box raises the count from 1 to 2 during frame 1. It is still 2 in frame 2, although an
    // Escape was delivered in between, and reaches 3 with the next one.
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 2, 3})) << "the Escape that came with the box asked nothing";
    EXPECT_EQ(typedAfterCancel, u"Typed");
    EXPECT_TRUE(stillEditing) << "Cancel keeps the header editor open and the header as it was";
    EXPECT_EQ(frames, 4) << "No ended the program";
}

} // namespace
