// The editor's frame: which panel event and which shortcut act when several
// come in one frame, Ctrl+S, the header editor holding the chart, the wheel
// seeking a paused song and zooming with Shift, and the mouse edit with the
// tempo column's text. Input goes through the scripted window system and
// the engine's frame, as the program gets it.
#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/editor/GUITextureButton.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/gui/GUILayout.hpp"
#include "engine/window/Mouse.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/editor/PanelEngine.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

using namespace sorv;
namespace pd = platform::dialogs;
using platform::window::MouseButton;
namespace WidgetId = fumenta::WidgetId;

namespace {

// USB HID usages.
constexpr uint16 UsageA = 0x04;
constexpr uint16 UsageD = 0x07;
constexpr uint16 UsageS = 0x16;
constexpr uint16 UsageW = 0x1A;
constexpr uint16 UsageSpace = 0x2C;
constexpr uint16 UsageF5 = 0x3E;
constexpr uint16 UsageLeftControl = 0xE0;
constexpr uint16 UsageLeftShift = 0xE1;

// The chart point of measure 0's start in lane 0 at the song's start (the
// judgement line, 60 pixels above the bottom of the 768-pixel window).
constexpr double Lane0X = 125;
constexpr double StartY = 708;
// A point in the tempo column. The tests use it with the same y values as lane 0, so that a click
// there places or removes a tempo mark instead of a tap.
constexpr double TempoX = 475;

class EditorUpdateTest : public ::testing::Test
{
protected:
    // Each test starts on a running engine with a ten-second song and an editor whose chart counts
    // as unmodified. A failed start is fatal here, so the test body doesn't run on a missing
    // editor.
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.start());
        m_engine.useSong(10.0);
        editor().relayout();
        // A relayout marks the chart as modified, so the flag is cleared after it and not before.
        // Tests that check `modified` rely on this starting point.
        editor().modified = false;
    }

    fumenta::Editor& editor() { return *m_engine.editor; }
    Array<std::shared_ptr<Measure>>& measures() { return editor().score.measures; }

    // Keys pressed together in one frame, seen by one update, then released.
    void pressTogether(std::initializer_list<uint16> keys)
    {
        for (const uint16 k : keys)
        {
            // No update runs between the presses, so the one that follows finds them all in the
            // same frame. The releases get an update of their own, which leaves the keys up for
            // the next call.
            m_engine.key(k, true);
        }
        m_engine.updateFrame();
        for (const uint16 k : keys)
        {
            m_engine.key(k, false);
        }
        m_engine.updateFrame();
    }
    // Wheel steps toward the user in one frame, with Shift held or not.
    void roll(int32 towardUser, bool shift)
    {
        if (shift)
        {
            m_engine.key(UsageLeftShift, true);
        }
        m_engine.wheel(towardUser);
        m_engine.updateFrame();
        // Checks the input path itself: a positive count means toward the user, and it must reach
        // the mouse state unchanged before a test can draw conclusions from the editor's reaction.
        EXPECT_EQ(Mouse::Wheel(), towardUser);
        if (shift)
        {
            // Shift stays down until the wheel's frame has been read and is released in a frame of
            // its own. Left down, it would turn the next plain roll into a zoom.
            m_engine.key(UsageLeftShift, false);
            m_engine.updateFrame();
        }
    }
    // A press of a mouse button on a window point, read by one update.
    void clickChart(MouseButton which, double x, double y)
    {
        // The cursor moves before the press, so that the update reads the press at this point. The
        // release gets a second update, which lets two calls in a row count as two clicks.
        m_engine.cursorAt(x, y);
        m_engine.button(which, true);
        m_engine.updateFrame();
        m_engine.button(which, false);
        m_engine.updateFrame();
    }
    // The centre of a panel's widget, in window pixels, as last laid out.
    static Point centreOf(GUIData& gui, const char16_t* id)
    {
        for (const WidgetEntry& entry : gui.widgets)
        {
            if (entry.name == id)
            {
                // The position is the widget's corner, so half the size is added: a widget of 80
                // by 20 at (100, 40) gives (140, 50). The result is that of the last layout, so a
                // panel that was just opened needs a frame first.
                const Point p = ContextOf(gui, entry).position;
                const Size s = entry.widget->size();
                return {p.x + s.x / 2, p.y + s.y / 2};
            }
        }
        // A fatal assertion can't be used in a function that returns a value, so a missing widget
        // is recorded as a failure and the caller goes on with the point (0, 0).
        ADD_FAILURE() << "no widget " << ToUTF8(id);
        return {};
    }
    // A real click on a panel's widget through the GUI pass, then one update.
    void clickWidget(GUIData& gui, const char16_t* id)
    {
        const Point centre = centreOf(gui, id);
        m_engine.clickAt(centre.x, centre.y);
        editor().update();
    }
    std::size_t notesInMeasure0() const { return m_engine.editor->score.measures[0]->notes.size(); }

    sorv::test::PanelEngine m_engine;
};

// Each case raises two events before a single update and then compares a text of the editor's
// state. Neighbouring cases share a command, as in insert, then delete and delete, then rhythm, so
// they pin down a sequence and not just separate pairs.
TEST_F(EditorUpdateTest, OfThePanelEventsOfOneFrameOnlyTheFirstInOrderActs)
{
    const GUI& tool = editor().mainPanel;
    // Builds an action that marks a button as clicked without going through the mouse. The id is
    // captured by value because the action runs after this parameter is gone.
    const auto button = [&](const char16_t* id) { return [&tool, id] { tool.getButton(id).widget->clicked = true; }; };
    struct Case
    {
        const char* what;
        std::function<void()> first;
        std::function<void()> second;
        std::function<std::string()> state;
        std::string expected;
    };
    // Gathers the values that these commands change into one text, so that a second command acting
    // as well would show up. In insert, then delete, 201 measures means that the insert ran alone;
    // with both there would be 200 again. `std::to_string` writes the zoom with six decimals.
    const auto settings = [&]
    {
        return "zoom " + std::to_string(editor().zoom) + ", measures " + std::to_string(measures().size()) +
               ", rhythm " + (measures()[0]->rhythm ? ToUTF8(measures()[0]->rhythm->toString()) : "none") +
               ", channel " + std::to_string(editor().channel) + ", division " + std::to_string(editor().division());
    };
    // The scripted dialogs keep their record across the cases, so the boxes of one case are the
    // total minus this count. `song` captures it by reference and sees the value the loop stored
    // last.
    std::size_t boxesBefore = 0;
    const auto song = [&]
    {
        char position[16];
        std::snprintf(position, sizeof position, "%.1f", editor().song.positionSeconds());
        return std::string(editor().song.isPlaying() ? "playing" : "paused") + " at " + position + ", " +
               std::to_string(m_engine.test.dialogs.shown().size() - boxesBefore) + " boxes";
    };
    const Case cases[] = {
        {"zoom, then insert",
         [&]
         {
             tool.getSlider(WidgetId::Zoom).setValue(2.0);
             tool.getSlider(WidgetId::Zoom).widget->changed = true;
         },
         button(WidgetId::AddMeasure), settings, "zoom 2.000000, measures 200, rhythm none, channel 0, division 8"},
        {"insert, then delete", button(WidgetId::AddMeasure), button(WidgetId::RemoveMeasure), settings,
         "zoom 1.000000, measures 201, rhythm none, channel 0, division 8"},
        {"delete, then rhythm", button(WidgetId::RemoveMeasure), button(WidgetId::SetRhythm), settings,
         "zoom 1.000000, measures 199, rhythm none, channel 0, division 8"},
        {"rhythm, then no rhythm", button(WidgetId::SetRhythm), button(WidgetId::RemoveRhythm), settings,
         "zoom 1.000000, measures 200, rhythm 4/4, channel 0, division 8"},
        {"channel up, then down", button(WidgetId::ChannelUp), button(WidgetId::ChannelDown), settings,
         "zoom 1.000000, measures 200, rhythm none, channel 1, division 8"},
        {"channel down, then division up",
         [&]
         {
             // Starting at 3 leaves room below, so the step down shows plainly as channel 2.
             editor().channel = 3;
             button(WidgetId::ChannelDown)();
         },
         button(WidgetId::DivisionUp), settings, "zoom 1.000000, measures 200, rhythm none, channel 2, division 8"},
        {"division up, then down", button(WidgetId::DivisionUp), button(WidgetId::DivisionDown), settings,
         "zoom 1.000000, measures 200, rhythm none, channel 0, division 16"},
        {"division down, then the header's cancel", button(WidgetId::DivisionDown),
         [&]
         {
             // Opening the header editor turns editing off, and a cancel that acted would turn it
             // on again. The "header open" in the expected text therefore shows that the cancel
             // was passed over.
             editor().openHeaderEditor();
             editor().headerPanel.getButton(WidgetId::HeaderCancel).widget->clicked = true;
         },
         [&] { return settings() + (editor().editingEnabled ? ", editing" : ", header open"); },
         "zoom 1.000000, measures 200, rhythm none, channel 0, division 4, header open"},
        {"cancel, then save",
         [&]
         {
             editor().openHeaderEditor();
             // This title would appear in the state if the save had acted. The expected text
             // begins with an empty title, the one of the new score, so the cancel alone took
             // effect.
             editor().headerPanel.getTextField(u"title").setText(u"新しい題");
             editor().headerPanel.getButton(WidgetId::HeaderCancel).widget->clicked = true;
         },
         [&] { editor().headerPanel.getButton(WidgetId::HeaderSave).widget->clicked = true; },
         [&]
         { return ToUTF8(editor().score.header.title) + (editor().editingEnabled ? ", editing" : ", header open"); },
         ", editing"},
        {"play, then seek", [&] { fumenta::GetTextureButton(tool, WidgetId::PlayMusic).widget->clicked = true; },
         [&]
         {
             tool.getSlider(WidgetId::SeekMusic).setValue(0.5);
             tool.getSlider(WidgetId::SeekMusic).widget->changed = true;
         },
         song, "playing at 0.0, 0 boxes"},
        {"seek, then a new chart",
         [&]
         {
             editor().modified = true; // a new chart would ask
             // The slider holds a fraction of the song: 0.5 of 10 seconds is the 5.0 in the
             // expected text. Had the new chart acted too, its question would have raised the
             // count of boxes above 0.
             tool.getSlider(WidgetId::SeekMusic).setValue(0.5);
             tool.getSlider(WidgetId::SeekMusic).widget->changed = true;
         },
         button(WidgetId::NewFile), song, "paused at 5.0, 0 boxes"},
        {"simulator, then the header's cancel",
         [&]
         {
             m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK); // "シミュレーターが存在しません。"
             button(WidgetId::RunSimulator)();
         },
         [&]
         {
             editor().openHeaderEditor();
             editor().headerPanel.getButton(WidgetId::HeaderCancel).widget->clicked = true;
         },
         [&] { return song() + (editor().editingEnabled ? ", editing" : ", header open"); },
         "paused at 0.0, 1 boxes, header open"},
    };
    for (const Case& c : cases)
    {
        // Everything an earlier case may have changed is put back by hand, since the cases share
        // one editor. The new score brings back 200 measures without a rhythm, and division index
        // 1 stands for division 8.
        editor().song.pause();
        editor().song.setPositionSeconds(0.0);
        editor().score = Score();
        editor().zoom = 1.0;
        tool.getSlider(WidgetId::Zoom).setValue(1.0);
        editor().channel = 0;
        editor().divisionIndex = 1;
        editor().closeHeaderEditor();
        c.first();
        c.second();
        editor().update();
        EXPECT_EQ(c.state(), c.expected) << c.what;
        // A queued answer that is left over means that an expected box never came. It would also
        // answer a box of a later case.
        EXPECT_EQ(m_engine.test.dialogs.unansweredCount(), 0u) << c.what;
        boxesBefore = m_engine.test.dialogs.shown().size();
        // The GUI pass clears the events of the frame.
        ASSERT_TRUE(m_engine.frame());
    }
}

TEST_F(EditorUpdateTest, AClickOnAToolButtonRunsItsCommandInTheNextUpdate)
{
    // The click is aimed at the button's laid-out position, so the panel needs a frame before it.
    ASSERT_TRUE(m_engine.frame());
    clickWidget(m_engine.toolData(), WidgetId::ChannelUp);
    EXPECT_EQ(editor().channel, 1);
    EXPECT_EQ(editor().mainPanel.getText(WidgetId::Channel).text, u"1");
    m_engine.updateFrame();
    EXPECT_EQ(editor().channel, 1) << "a click acts once";
}

TEST_F(EditorUpdateTest, OfTheShortcutsOfOneFrameOnlyTheFirstInOrderActs)
{
    // The pairs form a chain, A before D, D before W, W before S, S before Space and Space before
    // F5, which fixes the whole order. "D and A" repeats a pair with the presses swapped: the
    // order in which the keys go down has no say.
    struct Case
    {
        const char* what;
        std::initializer_list<uint16> keys;
        int32 channel;
        int32 division;
        bool playing = false;
        // The simulator's "シミュレーターが存在しません。" (no simulator set).
        std::size_t boxes = 0;
    };
    const Case cases[] = {
        {"A", {UsageA}, 4, 8},
        {"D", {UsageD}, 6, 8},
        {"W", {UsageW}, 5, 16},
        {"S", {UsageS}, 5, 4},
        {"A and D", {UsageA, UsageD}, 4, 8},
        {"D and A", {UsageD, UsageA}, 4, 8},
        {"D and W", {UsageD, UsageW}, 6, 8},
        {"W and S", {UsageW, UsageS}, 5, 16},
        {"S and Space", {UsageS, UsageSpace}, 5, 4},
        {"Space", {UsageSpace}, 5, 8, true},
        {"Space and F5", {UsageSpace, UsageF5}, 5, 8, true},
        {"F5", {UsageF5}, 5, 8, false, 1},
    };
    for (const Case& c : cases)
    {
        // Channel 5 and division 8 have room on both sides, so a step either way is visible: A
        // gives 4, D gives 6, W gives 16 and S gives 4.
        editor().channel = 5;
        editor().divisionIndex = 1;
        editor().song.pause();
        const std::size_t before = m_engine.test.dialogs.shown().size();
        // An answer is queued just for the case that expects a box. In the others it would stay
        // behind unused.
        if (c.boxes > 0)
        {
            m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
        }
        pressTogether(c.keys);
        EXPECT_EQ(editor().channel, c.channel) << c.what;
        EXPECT_EQ(editor().division(), c.division) << c.what;
        EXPECT_EQ(editor().song.isPlaying(), c.playing) << c.what;
        EXPECT_EQ(m_engine.test.dialogs.shown().size() - before, c.boxes) << c.what;
    }
}

TEST_F(EditorUpdateTest, CtrlSSavesTheChartAndKeepsTheDivision)
{
    const std::string path = (m_engine.folder() / "chart.txt").string();
    editor().score.path = FromUTF8(path);
    editor().score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(0, 0, 0, 0, 2));
    editor().relayout();
    ASSERT_TRUE(editor().modified);
    // Control goes down without an update of its own, so it and S are seen in the same frame. It
    // is released after S, so that S never counts as pressed alone.
    m_engine.key(UsageLeftControl, true);
    pressTogether({UsageS});
    m_engine.key(UsageLeftControl, false);
    m_engine.updateFrame();
    // S without Control would lower the division from 8 to 4, so an unchanged 8 shows that the
    // save took the key for itself.
    EXPECT_EQ(editor().division(), 8);
    EXPECT_FALSE(editor().modified);
    ASSERT_TRUE(FileSystem::IsFile(FromUTF8(path)));
    // The chart is read back from disk, because a cleared `modified` flag alone wouldn't prove
    // that the note was written.
    const Score saved(FromUTF8(path));
    ASSERT_GT(saved.measures.size(), 0u);
    EXPECT_EQ(saved.measures[0]->notes.size(), 1u);
    EXPECT_TRUE(m_engine.test.dialogs.shown().empty()) << "a chart with a path is saved without a dialog";
}

TEST_F(EditorUpdateTest, TheOpenHeaderEditorHoldsKeysClicksWheelAndHitsWhileItsButtonsWork)
{
    // A note the song has passed, not played yet.
    editor().score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(0, 0, 0, 0, 2));
    editor().relayout();
    editor().song.setPositionSeconds(5.0);
    editor().openHeaderEditor();
    ASSERT_FALSE(editor().editingEnabled);
    ASSERT_TRUE(m_engine.frame());

    // With editing on, these inputs would leave traces: D raises the channel to 1, W raises the
    // division to 16, and five wheel steps take the paused song from 5.0 to 4.5 seconds. The
    // checks below look for the old values instead.
    pressTogether({UsageD});
    pressTogether({UsageW});
    clickChart(MouseButton::Left, Lane0X, StartY - 100);
    roll(5, false);
    EXPECT_EQ(editor().channel, 0);
    EXPECT_EQ(editor().division(), 8);
    EXPECT_EQ(notesInMeasure0(), 1u);
    EXPECT_NEAR(editor().song.positionSeconds(), 5.0, 1e-3);
    EXPECT_FALSE(editor().layout.noteList[0]->played) << "no hit sounds";

    // The header's own buttons still work: save takes the fields.
    editor().headerPanel.getTextField(u"title").setText(u"新しい題");
    clickWidget(m_engine.headerData(), WidgetId::HeaderSave);
    EXPECT_TRUE(editor().editingEnabled);
    EXPECT_EQ(editor().score.header.title, u"新しい題");
    EXPECT_TRUE(editor().mainPanel.appearance().shown);
    EXPECT_FALSE(editor().headerPanel.appearance().shown);

    editor().openHeaderEditor();
    editor().headerPanel.getTextField(u"title").setText(u"捨てる題");
    // The header panel was opened again, so it's laid out by a frame before its button is looked
    // up.
    ASSERT_TRUE(m_engine.frame());
    clickWidget(m_engine.headerData(), WidgetId::HeaderCancel);
    EXPECT_TRUE(editor().editingEnabled);
    EXPECT_EQ(editor().score.header.title, u"新しい題") << "cancel keeps the header";
    pressTogether({UsageD});
    EXPECT_EQ(editor().channel, 1) << "the keys act again";
}

TEST_F(EditorUpdateTest, TheWheelSeeksAPausedSongWithinItAndMarksThePassedNotes)
{
    // Taps at 0.0, 0.5, 1.0 and 1.5 s (120 BPM).
    for (const int32 tick : {0, 192, 384, 576})
    {
        editor().score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(tick, 0, 0, 0, 2));
    }
    editor().relayout();
    struct Case
    {
        // A step is 0.1 seconds, back when it goes toward the user and forward otherwise: 5.0 with
        // -3 gives 5.3. The result is held within the song, so 0.3 with 9 stops at 0.0 and 9.0
        // with -40 stops at 10.0.
        double from;
        int32 towardUser;
        double to;
    };
    const Case cases[] = {
        {5.0, 1, 4.9},  {5.0, -3, 5.3}, {1.2, 2, 1.0},    {1.0, -1, 1.1},
        {0.05, 1, 0.0}, {0.3, 9, 0.0},  {9.95, -1, 10.0}, {9.0, -40, 10.0},
    };
    for (const Case& c : cases)
    {
        editor().song.setPositionSeconds(c.from);
        for (const auto& note : editor().layout.noteList)
        {
            // All notes start as played, so the seek has to take the mark away from those that lie
            // ahead again. After 1.2 to 1.0, the notes at 1.0 and 1.5 must be unplayed.
            note->played = true;
        }
        roll(c.towardUser, false);
        EXPECT_NEAR(editor().song.positionSeconds(), c.to, 1e-3) << c.from << " " << c.towardUser;
        for (const auto& note : editor().layout.noteList)
        {
            // A note exactly at the new position still counts as ahead. The small margin keeps
            // that true in the expectation when a time such as 1.0 isn't met to the last bit.
            EXPECT_EQ(note->played, note->time < c.to - 1e-6)
                << c.from << " " << c.towardUser << ", note at " << note->time;
        }
    }

    editor().song.setPositionSeconds(5.0);
    ASSERT_TRUE(editor().song.play());
    roll(3, false);
    EXPECT_NEAR(editor().song.positionSeconds(), 5.0, 1e-3) << "no seek while playing";
    EXPECT_TRUE(editor().layout.noteList[0]->played);
}

TEST_F(EditorUpdateTest, ShiftAndTheWheelZoomWithinTheSlidersRangeAlsoWhilePlaying)
{
    struct Case
    {
        // A step changes the zoom by 0.05, down when it goes toward the user: 1.0 with 2 gives
        // 0.9, shown as 90%. The limits are 0.2 and 5.0, so 0.3 with 10 gives 0.2 and not a
        // negative zoom.
        double from;
        int32 towardUser;
        double zoom;
        const char16_t* ratio;
    };
    const Case cases[] = {
        {1.0, 1, 0.95, u"95%"}, {1.0, 2, 0.9, u"90%"},  {1.0, -1, 1.05, u"105%"}, {0.25, 1, 0.2, u"20%"},
        {0.2, 1, 0.2, u"20%"},  {0.3, 10, 0.2, u"20%"}, {4.95, -1, 5.0, u"500%"}, {5.0, -3, 5.0, u"500%"},
    };
    editor().song.setPositionSeconds(5.0);
    // The cases run once paused and once playing, because a playing song holds back the seek but
    // must not hold back the zoom.
    for (const bool playing : {false, true})
    {
        if (playing)
        {
            ASSERT_TRUE(editor().song.play());
        }
        for (const Case& c : cases)
        {
            editor().mainPanel.getSlider(WidgetId::Zoom).setValue(c.from);
            editor().onZoomChanged();
            // Cleared after the starting zoom is set, so that the check below sees what the roll
            // itself did. It expects a new layout even where the zoom is already at its limit, as
            // with 0.2 and one step toward the user.
            editor().modified = false;
            roll(c.towardUser, true);
            EXPECT_NEAR(editor().zoom, c.zoom, 1e-9) << c.from << " " << c.towardUser;
            EXPECT_EQ(editor().mainPanel.getSlider(WidgetId::Zoom).value(), editor().zoom);
            EXPECT_EQ(editor().mainPanel.getText(WidgetId::ZoomRatio).text, c.ratio) << c.from << " " << c.towardUser;
            EXPECT_TRUE(editor().modified) << "laid out again";
            EXPECT_NEAR(editor().song.positionSeconds(), 5.0, 1e-3) << "Shift and the wheel never seek";
        }
    }
}

TEST_F(EditorUpdateTest, AClickOnTheChartEditsItWithTheTempoFieldsText)
{
    // The grid's bands come from the layout, not from a drawn frame.
    clickChart(MouseButton::Left, Lane0X, StartY);
    ASSERT_EQ(notesInMeasure0(), 1u);
    EXPECT_TRUE(editor().modified);
    clickChart(MouseButton::Left, Lane0X, StartY);
    EXPECT_EQ(notesInMeasure0(), 0u) << "a second click removes it";

    // The field's text is read when the chart is clicked, so 150 becomes the BPM of the mark. The
    // measure's notes include tempo marks, which is why the same count serves for taps and tempos.
    editor().mainPanel.getTextField(WidgetId::Tempo).setText(u"150");
    clickChart(MouseButton::Right, TempoX, StartY);
    ASSERT_EQ(notesInMeasure0(), 1u);
    ASSERT_EQ(editor().layout.tempoList.size(), 1u);
    EXPECT_EQ(editor().layout.tempoList[0]->bpm, 150.0);
    // The left button removes the mark that the right one placed.
    clickChart(MouseButton::Left, TempoX, StartY);
    EXPECT_EQ(notesInMeasure0(), 0u);

    // A tempo that is none is refused in a box, the song paused first.
    ASSERT_TRUE(editor().song.play());
    m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
    editor().mainPanel.getTextField(WidgetId::Tempo).setText(u"abc");
    clickChart(MouseButton::Left, TempoX, StartY);
    EXPECT_EQ(notesInMeasure0(), 0u);
    const auto shown = m_engine.test.dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Fumenta");
    EXPECT_EQ(shown[0].text, ToUTF8(fumenta::TempoRefusedText));
    EXPECT_EQ(shown[0].buttons.size(), 1u);
    EXPECT_FALSE(editor().song.isPlaying()) << "paused before the box";
}

TEST_F(EditorUpdateTest, AClickPressedAndReleasedBetweenTwoFramesPlacesANote)
{
    m_engine.cursorAt(Lane0X, StartY);
    m_engine.button(MouseButton::Left, true);
    // Both events arrive before the update, when the button is already up again. An editor that
    // looked just at whether the button is down would miss this click.
    m_engine.button(MouseButton::Left, false);
    m_engine.updateFrame();
    EXPECT_EQ(notesInMeasure0(), 1u);
    m_engine.updateFrame();
    EXPECT_EQ(notesInMeasure0(), 1u) << "its release is no second click";
}

TEST_F(EditorUpdateTest, TheTempoRefusalNamesTheSlowestTempoItTakes)
{
    // The same text is looked for in the refusal and typed into the field, so the message and the
    // limit can't drift apart unnoticed.
    const std::string bound = "0.000000001";
    EXPECT_NE(ToUTF8(fumenta::TempoRefusedText).find(bound + "以上"), std::string::npos);
    m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
    // This is a valid number above 0 that a double can hold, so a plain test for a positive tempo
    // would let it through.
    editor().mainPanel.getTextField(WidgetId::Tempo).setText(u"1e-300");
    clickChart(MouseButton::Left, TempoX, StartY);
    EXPECT_EQ(notesInMeasure0(), 0u) << "above 0, below the bound";
    editor().mainPanel.getTextField(WidgetId::Tempo).setText(sorv::FromUTF8(bound));
    clickChart(MouseButton::Left, TempoX, StartY);
    EXPECT_EQ(notesInMeasure0(), 1u) << "the bound itself is taken";
    // One box for two clicks: the first was refused and the second showed nothing.
    EXPECT_EQ(m_engine.test.dialogs.shown().size(), 1u);
}

// A click where the file cannot hold what it would place is refused in a
// box, the song paused first; the next grid line takes it.
TEST_F(EditorUpdateTest, WhatTheFileCannotHoldIsRefusedInABox)
{
    const struct
    {
        const char* what;
        // A 5/4 measure is 960 ticks long, so tick 768 lies inside it and the refusal isn't about
        // the measure's end. In the other case a line of division 64 is 768 / 64 = 12 ticks, so 5
        // pixels up is tick 12 and 10 pixels up is tick 24.
        Rhythm rhythm;
        int32 divisionIndex;
        double x;
        // Pixels above the measure's start: refused, then taken.
        double refusedAt, takenAt;
        const char16_t* text;
    } cases[] = {
        // Division 8: 40 pixels a line, tick 768 a whole note up; tick 672 fits.
        {"a tempo mark at tick 768 of 5/4",
         {5, 4},
         1,
         TempoX,
         320,
         280,
         u"譜面ファイルに書けないため、テンポ変更は小節の先頭から全音符1つ分の範囲にしか置けません。"},
        // Division 64: 5 pixels a line; in 32/4 a note line holds tick 24 but not 12.
        {"a tap at tick 12 of 32/4",
         {32, 4},
         4,
         Lane0X,
         5,
         10,
         u"譜面ファイルに書けないため、この小節のこの位置にはノートを置けません。細かい分割では置けない位置があります"
         u"。"},
    };
    for (const auto& c : cases)
    {
        measures()[0]->notes.clear();
        measures()[0]->rhythm = std::make_shared<Rhythm>(c.rhythm);
        // The new rhythm changes the measure's length, which has to be worked out before the
        // relayout places the grid by it.
        editor().score.updateMeasureLengths();
        editor().divisionIndex = c.divisionIndex;
        editor().relayout();
        editor().modified = false;
        // A valid tempo, so that a refusal in the tempo column can come from the position alone.
        editor().mainPanel.getTextField(WidgetId::Tempo).setText(u"150");
        ASSERT_TRUE(editor().song.play()) << c.what;
        const std::size_t before = m_engine.test.dialogs.shown().size();
        m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
        // Window y grows downward, so a point later in the measure has a smaller y.
        clickChart(MouseButton::Left, c.x, StartY - c.refusedAt);
        EXPECT_EQ(notesInMeasure0(), 0u) << c.what;
        EXPECT_FALSE(editor().modified) << c.what;
        const auto shown = m_engine.test.dialogs.shown();
        // Fatal on a wrong count, since `back()` on an empty list would be undefined. The count is
        // relative because the boxes of the earlier case stay on record.
        ASSERT_EQ(shown.size(), before + 1) << c.what;
        EXPECT_EQ(shown.back().title, "Fumenta") << c.what;
        EXPECT_EQ(shown.back().text, ToUTF8(c.text)) << c.what;
        EXPECT_EQ(shown.back().buttons.size(), 1u) << c.what;
        EXPECT_FALSE(editor().song.isPlaying()) << c.what << ": paused before the box";

        clickChart(MouseButton::Left, c.x, StartY - c.takenAt);
        EXPECT_EQ(notesInMeasure0(), 1u) << c.what << ": the next line takes it";
        EXPECT_EQ(m_engine.test.dialogs.shown().size(), before + 1) << c.what;
    }
}

} // namespace
