// The editor as the user meets it, on the X display: the program's own run
// (window, config.ini, the editor and its frame loop) on the real
// components (SDL window and input, GTK boxes and dialogs, OpenGL, the
// sound component on the null sink), driven by xdotool. A probe after each
// frame lets the script wait for what the editor did; nothing is timed as
// pass or fail but the song's position against the test's own clock.
#include "app/chart/ChartWriter.hpp"
#include "app/editor/Main.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/UIThread.hpp"
#include "engine/window/Window.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/SDLWindowBackend.hpp"
#include "tests/editor_e2e/DesktopScript.hpp"
#include "tests/editor_e2e/FrameGate.hpp"
#include "tests/editor_e2e/RecordingDialogs.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace sorv;
using fumenta::Editor;
using fumenta::e2e::Answered;
using fumenta::e2e::FrameGate;
using fumenta::e2e::ShownDialog;
using fumenta::e2e::Xdotool;
namespace pd = sorv::platform::dialogs;
using Clock = std::chrono::steady_clock;

namespace {

// One note of each kind on measure 0, one grid line (96 ticks, 40 pixels
// at the start) apart: the mouse button and the modifier that place it.
struct NoteClick
{
    int32 type;
    const char* button;
    const char* modifier;
};
constexpr NoteClick FiveKinds[] = {
    {2, "1", ""}, {4, "3", ""}, {1, "1", "shift"}, {3, "3", "shift"}, {5, "1", "ctrl"},
};

int LaneX(int lane)
{
    return 125 + 70 * lane;
}
// The screen y of grid line k of the default division while the song is
// at its start.
int LineY(int k)
{
    return 708 - 40 * k;
}

// What the chart writer makes of a new chart holding those five notes.
std::string WrittenFiveKinds(const std::filesystem::path& folder)
{
    Score score;
    for (int32 i = 0; i < 5; ++i)
    {
        score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(96 * i, i, i, 0, FiveKinds[i].type));
    }
    const std::filesystem::path path = folder / "expected.txt";
    EXPECT_TRUE(score.save(test::PathText(path)));
    return test::ReadFileBytes(path);
}

// "m:ss / m:ss" of the transport display.
String TransportText(int position, int length)
{
    const auto part = [](int seconds) {
        return FromUTF8(std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") + std::to_string(seconds % 60));
    };
    return part(position) + u" / " + part(length);
}

bool InputReleased(Editor&)
{
    for (const Key& key : {MouseL, MouseR, KeyShift, KeyControl, KeySpace, KeyS})
    {
        if (key.isHeld())
        {
            return false;
        }
    }
    return true;
}

class EditorEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No settings daemon runs under the virtual display.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        m_folder = test::NewScratchFolder();
    }

    // Runs the program's own run of the editor on the desktop's components,
    // in its own working directory, with the script on a thread of its own;
    // the engine's exit code. A script that stops early ends the program.
    int run(const std::function<void()>& script)
    {
        ComponentBackends backends = DesktopBackends();
        backends.dialogs = [this]() -> pd::DialogBackend& { return m_dialogs; };
        const test::WorkingDirectoryScope workingDirectory(m_folder);
        std::thread scripting(
            [&]
            {
                script();
                if (!m_gate.ended())
                {
                    m_gate.onFrame([](Editor&) { System::Exit(); });
                }
            });
        const int code = RunEngine(DefaultComponents(backends),
                                   [&]
                                   {
                                       fumenta::RunEditor([&](Editor& editor) { m_gate.afterFrame(editor); });
                                       m_gate.loopEnded();
                                   });
        m_gate.loopEnded();
        scripting.join();
        return code;
    }

    // Waits for the window at its size and gives it the input focus.
    bool startEditing()
    {
        const bool shown = m_gate.until(
            [&](Editor&)
            {
                if (Window::Size() != Size{1024, 768})
                {
                    return false;
                }
                const bool asked = UIThread::Run(
                    [&]
                    {
                        const platform::window::WindowBackend& window =
                            SorvantEngine::GetWindow()->getHWND()->backend();
                        m_window = window.systemWindowId();
                        m_native = window.nativeHandle();
                    });
                return asked && m_window != 0;
            });
        return shown && focusEditor();
    }

    // A box or dialog took the focus; it returns to the editor's window,
    // asked once when the window can take it.
    bool focusEditor()
    {
        return fumenta::e2e::WaitUntilViewable(m_window) &&
               Xdotool({"windowfocus", "--sync", std::to_string(m_window)}) &&
               m_gate.until([](Editor&) { return Window::IsFocused(); });
    }

    // Holds the modifier and the button down at the window point until a
    // frame shows `notes` notes, then releases them.
    bool clickChart(int x, int y, const std::string& button, const std::string& modifier, std::size_t notes)
    {
        std::vector<std::string> press;
        if (!modifier.empty())
        {
            press = {"keydown", modifier};
        }
        press.insert(press.end(), {"mousemove", "--window", std::to_string(m_window), std::to_string(x),
                                   std::to_string(y), "mousedown", button});
        Xdotool(press);
        const bool placed = m_gate.until([&](Editor& editor) { return editor.layout.noteList.size() == notes; });
        std::vector<std::string> release{"mouseup", button};
        if (!modifier.empty())
        {
            release.insert(release.end(), {"keyup", modifier});
        }
        Xdotool(release);
        return m_gate.until(InputReleased) && placed;
    }

    bool placeFiveKinds()
    {
        for (int i = 0; i < 5; ++i)
        {
            if (!clickChart(LaneX(i), LineY(i), FiveKinds[i].button, FiveKinds[i].modifier, std::size_t(i + 1)))
            {
                ADD_FAILURE() << "note " << i << " of type " << FiveKinds[i].type << " was not placed";
                return false;
            }
        }
        return true;
    }

    // Presses the tool panel's button with that label, found in the GUI's
    // last drawn frame; the command it starts may block the frames.
    bool pressButton(const String& label)
    {
        Point center;
        const bool found = m_gate.until(
            [&](Editor&)
            {
                for (const GUIDrawRecord& record : SorvantEngine::GetGUI()->drawList().records())
                {
                    if (record.shape == GUIShape::Text && record.text == label)
                    {
                        const Rect region =
                            GUI::DefaultFont().region(label, Point(int32(record.rect.x), int32(record.rect.y)));
                        center = {region.x + region.w / 2, region.y + region.h / 2};
                        return true;
                    }
                }
                return false;
            });
        if (!found)
        {
            return false;
        }
        Xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(center.x), std::to_string(center.y),
                 "mousedown", "1"});
        const bool held = m_gate.until([](Editor&) { return MouseL.isHeld(); });
        Xdotool({"mouseup", "1"});
        return held;
    }

    // Holds Ctrl and S down until the condition holds on a frame (or, with
    // a dialog title, until that dialog shows and is answered).
    bool pressCtrlS(const FrameGate::Condition& done)
    {
        Xdotool({"keydown", "ctrl", "keydown", "s"});
        const bool met = m_gate.until(done);
        Xdotool({"keyup", "s", "keyup", "ctrl"});
        return met && m_gate.until(InputReleased);
    }

    bool pressSpace(const FrameGate::Condition& done)
    {
        Xdotool({"keydown", "space"});
        const bool met = m_gate.until(done);
        Xdotool({"keyup", "space"});
        return met && m_gate.until(InputReleased);
    }

    // The window's close button, as the window system reports it.
    void closeWindow() { platform::window::QueueCloseRequest(m_native); }

    Answered answer(const std::string& title, const std::string& commands, const std::string& argument = "")
    {
        return fumenta::e2e::AnswerWindow(title, m_window, commands, argument);
    }

    std::filesystem::path m_folder;
    fumenta::e2e::RecordingDialogs m_dialogs;
    FrameGate m_gate;
    std::uint64_t m_window = 0;
    void* m_native = nullptr;
};

// Types a path into the save dialog's name field, or the open dialog's
// location, and accepts it; "type" takes every argument after it as its
// text, so Return comes from a second run. The keys that opened the save
// dialog are let go first.
constexpr const char* TypeSavePath =
    "xdotool keyup s keyup ctrl key ctrl+a type --delay 10 \"$3\"; sleep 0.5; xdotool key Return";
constexpr const char* TypeOpenPath =
    "xdotool key ctrl+l sleep 0.3 key ctrl+a type --delay 10 \"$3\"; sleep 0.5; xdotool key Return";

// Lets go of the held button over the box's one button, at the middle of
// its bottom edge, then clicks it.
constexpr const char* ReleaseAndClickBoxButton =
    "eval $(xdotool getwindowgeometry --shell \"$w\"); "
    "xdotool mousemove --window \"$w\" $((WIDTH / 2)) $((HEIGHT - 16)) mouseup 1 click 1";

TEST_F(EditorEndToEnd, ABoxOpenedOnAPressTakesTheClickAndTheWindowTheNextOne)
{
    // The tempo column, on measure 0's first line.
    constexpr int TempoX = 475;
    const int code = run(
        [&]
        {
            ASSERT_TRUE(startEditing());
            m_gate.onFrame([](Editor& editor)
                           { editor.mainPanel.getTextField(fumenta::WidgetId::Tempo).setText(u"abc"); });
            Xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(TempoX),
                     std::to_string(LineY(0)), "mousedown", "1"});
            ASSERT_TRUE(m_dialogs.until([](const std::vector<ShownDialog>& shown) { return !shown.empty(); }))
                << "the press in the tempo column showed no box";
            EXPECT_EQ(answer("Fumenta", ReleaseAndClickBoxButton), Answered::Closed)
                << "the box took no click while the button that opened it was held";
            ASSERT_TRUE(m_dialogs.until([](const std::vector<ShownDialog>& shown) { return shown[0].answered; }));
            ASSERT_TRUE(m_gate.until(InputReleased)) << "the release never reached the window";
            ASSERT_TRUE(focusEditor());
            EXPECT_TRUE(clickChart(LaneX(1), LineY(2), "1", "", 1)) << "the window missed the click after the box";
        });

    EXPECT_EQ(code, 0);
    const std::vector<ShownDialog> shown = m_dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Fumenta");
    EXPECT_EQ(shown[0].text, ToUTF8(fumenta::TempoRefusedText));
    EXPECT_EQ(shown[0].button, pd::MessageBoxId::OK);
}

TEST_F(EditorEndToEnd, PlacedNotesAreSavedAndASavedChartOpensAndSavesByteForByte)
{
    const std::filesystem::path chart = m_folder / "charts" / "five kinds.txt";
    std::filesystem::create_directories(chart.parent_path());
    const std::string expected = WrittenFiveKinds(m_folder);
    test::WriteFileBytes(m_folder / "config.ini", "[SimulatorPath]\nostrel=sim/run.sh\n");
    String simulatorPath;

    const int code = run(
        [&]
        {
            ASSERT_TRUE(startEditing()) << "the window never showed at 1024 x 768 with the focus";
            m_gate.onFrame([&](Editor& editor) { simulatorPath = editor.simulatorPath; });
            ASSERT_TRUE(placeFiveKinds());

            // Ctrl+S on a chart without a path asks where to save it.
            Xdotool({"keydown", "ctrl", "keydown", "s"});
            EXPECT_EQ(answer("名前をつけて保存", TypeSavePath, chart.string()), Answered::Closed);
            Xdotool({"keyup", "s", "keyup", "ctrl"});
            ASSERT_TRUE(
                m_gate.until([&](Editor& editor) { return !editor.modified && std::filesystem::exists(chart); }))
                << "the chart was not saved";
            EXPECT_EQ(test::ReadFileBytes(chart), expected);
            m_gate.onFrame([&](Editor& editor) { EXPECT_EQ(ToUTF8(editor.score.path), chart.string()); });

            ASSERT_TRUE(focusEditor());
            ASSERT_TRUE(pressButton(u"開く"));
            EXPECT_EQ(answer("開く", TypeOpenPath, chart.string()), Answered::Closed);
            ASSERT_TRUE(m_gate.until(
                [&](Editor& editor)
                {
                    return m_dialogs.shown().size() == 2 && m_dialogs.shown().back().answered &&
                           editor.layout.noteList.size() == 5 && !editor.modified;
                }))
                << "the chart was not opened";
            // Saved again, the file comes back as it was.
            std::filesystem::remove(chart);
            ASSERT_TRUE(focusEditor());
            ASSERT_TRUE(pressCtrlS([&](Editor&) { return std::filesystem::exists(chart); }))
                << "Ctrl+S did not save the opened chart";
            EXPECT_EQ(test::ReadFileBytes(chart), expected);

            // Unmodified, the chart closes without a question.
            closeWindow();
            EXPECT_TRUE(m_gate.untilEnded()) << "the close button did not end the program";
        });

    EXPECT_EQ(code, 0);
    EXPECT_EQ(simulatorPath, u"sim/run.sh") << "as config.ini names it, relative to the working directory";
    const std::vector<ShownDialog> shown = m_dialogs.shown();
    ASSERT_EQ(shown.size(), 2u) << "a save dialog, an open dialog and nothing else";
    const std::vector<pd::FileFilterEntry> filters{{"Ostrel ファイル (*.txt)", "*.txt"}};
    EXPECT_EQ(shown[0].kind, ShownDialog::Kind::SaveFile);
    EXPECT_EQ(shown[0].title, "名前をつけて保存");
    EXPECT_EQ(shown[0].filters, filters);
    EXPECT_EQ(shown[0].path, chart.string());
    EXPECT_EQ(shown[1].kind, ShownDialog::Kind::OpenFile);
    EXPECT_EQ(shown[1].title, "開く");
    EXPECT_EQ(shown[1].filters, filters);
}

TEST_F(EditorEndToEnd, SpacePlaysTheSongThatTheChartFollowsAndPausesIt)
{
    struct Moment
    {
        Clock::time_point when;
        double position = 0.0;
        double scroll = 0.0;
    };
    Moment start;
    Moment later;
    // The position in the frame before `later`: the transport text was
    // written between the two.
    double before = 0.0;
    String transport;
    double length = 0.0;
    std::vector<std::pair<double, bool>> played;
    bool noneBefore = false;
    double playedOn = 0.0;
    double paused = -1.0;
    double pausedLater = -2.0;

    const int code = run(
        [&]
        {
            ASSERT_TRUE(startEditing());
            ASSERT_TRUE(placeFiveKinds());
            // One more, at 3 s (measure 1, line 4): still ahead of the song
            // when it has played for two seconds.
            ASSERT_TRUE(clickChart(LaneX(0), LineY(12), "1", "", 6));
            m_gate.onFrame(
                [&](Editor& editor)
                {
                    noneBefore = std::none_of(editor.layout.noteList.begin(), editor.layout.noteList.end(),
                                              [](const auto& note) { return note->played; });
                });

            ASSERT_TRUE(pressSpace(
                [&](Editor& editor)
                {
                    start = {Clock::now(), editor.song.positionSeconds(), editor.scrollY()};
                    return editor.song.isPlaying();
                }))
                << "Space did not start the song";
            ASSERT_TRUE(m_gate.until(
                [&](Editor& editor)
                {
                    const Moment now{Clock::now(), editor.song.positionSeconds(), editor.scrollY()};
                    // Two seconds of the song, however long the loaded
                    // machine takes to play them.
                    if (now.position - start.position < 2.0)
                    {
                        before = now.position;
                        return false;
                    }
                    later = now;
                    transport = editor.mainPanel.getText(fumenta::WidgetId::MusicTime).text;
                    length = editor.song.lengthSeconds();
                    for (const auto& note : editor.layout.noteList)
                    {
                        played.emplace_back(note->time, note->played);
                    }
                    return true;
                }));
            // A starved sink can hold the position for a while: the song
            // has played on past `later` before Space pauses it.
            ASSERT_TRUE(m_gate.until(
                [&](Editor& editor)
                {
                    playedOn = editor.song.positionSeconds();
                    return playedOn > later.position;
                }));

            ASSERT_TRUE(pressSpace(
                [&](Editor& editor)
                {
                    paused = editor.song.positionSeconds();
                    return !editor.song.isPlaying();
                }))
                << "Space did not pause the song";
            const Clock::time_point pausedAt = Clock::now();
            m_gate.until(
                [&](Editor& editor)
                {
                    pausedLater = editor.song.positionSeconds();
                    return Clock::now() - pausedAt > std::chrono::milliseconds(500);
                });
        });

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(noneBefore) << "no note sounds before the song plays";
    const double elapsed = std::chrono::duration<double>(later.when - start.when).count();
    const double moved = later.position - start.position;
    // The song never runs ahead of real time; behind it only by what a
    // starved sink has not caught up yet, which a loaded machine can
    // lengthen, so that side is not bounded here.
    EXPECT_GE(elapsed, moved - 0.2) << "the song's position follows the clock";
    // 120 BPM, 80 pixels a beat: 160 pixels a second of the song, upward.
    EXPECT_NEAR(later.scroll - start.scroll, -160.0 * moved, 1.0) << "the chart scrolls with the song";
    bool transportMatches = false;
    for (int second = int(before); second <= int(later.position); ++second)
    {
        transportMatches = transportMatches || transport == TransportText(second, int(length));
    }
    EXPECT_TRUE(transportMatches) << ToUTF8(transport) << " between " << before << " and " << later.position << " s";
    ASSERT_EQ(played.size(), 6u);
    for (const auto& [time, wasPlayed] : played)
    {
        EXPECT_EQ(wasPlayed, time < later.position) << "the note at " << time << " s";
    }
    EXPECT_GE(paused, playedOn) << "the pause keeps the position the song reached";
    EXPECT_EQ(pausedLater, paused) << "a paused song stays where it is";
}

TEST_F(EditorEndToEnd, ClosingAnEditedChartAsksAndNoEndsTheProgram)
{
    long framesAfterCancel = 0;
    const int code = run(
        [&]
        {
            ASSERT_TRUE(startEditing());
            ASSERT_TRUE(clickChart(LaneX(2), LineY(3), "1", "", 1));

            closeWindow();
            EXPECT_EQ(answer("Fumenta", "xdotool key Escape"), Answered::Closed);
            // Cancel keeps the editor running.
            ASSERT_TRUE(m_gate.until(
                [&](Editor& editor)
                {
                    const std::vector<ShownDialog> shown = m_dialogs.shown();
                    return shown.size() == 1 && shown[0].answered && editor.modified;
                }))
                << "the question was not answered";
            ASSERT_TRUE(m_gate.until([&](Editor&) { return ++framesAfterCancel > 3; }));

            closeWindow();
            EXPECT_EQ(answer("Fumenta", "xdotool key Tab space"), Answered::Closed);
            EXPECT_TRUE(m_gate.untilEnded()) << "No did not end the program";
        });

    EXPECT_EQ(code, 0);
    EXPECT_GT(framesAfterCancel, 3);
    const std::vector<ShownDialog> shown = m_dialogs.shown();
    ASSERT_EQ(shown.size(), 2u);
    for (const ShownDialog& box : shown)
    {
        EXPECT_EQ(box.kind, ShownDialog::Kind::MessageBox);
        EXPECT_EQ(box.title, "Fumenta");
        EXPECT_EQ(box.text, "譜面が変更されています。保存しますか？");
        EXPECT_EQ(box.style & pd::MessageBoxStyle::ButtonMask, pd::MessageBoxStyle::YesNoCancel);
    }
    EXPECT_EQ(shown[0].button, pd::MessageBoxId::Cancel);
    EXPECT_EQ(shown[1].button, pd::MessageBoxId::No);
}

} // namespace
