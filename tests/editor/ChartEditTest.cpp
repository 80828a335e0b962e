// The mouse edit: the note type of each button and modifier, the start
// lane from the digit keys, and clicks that place, remove and select.
#include "app/chart/NoteType.hpp"
#include "app/editor/Editor.hpp"
#include "engine/window/KeyCodes.hpp"
#include "tests/editor/ChartFixtures.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>

using namespace fumenta;
namespace NoteType = sorv::NoteType;

namespace {

// The table fixes which input wins when several are down. With the left button, ctrl beats shift,
// so left, ctrl and shift together give Slide. With the right button ctrl changes nothing: right
// and ctrl is still Long. Left beats right, as left, right and shift give FlickLeft, and with no
// button down the answer is Tap even while both modifiers are held.
TEST(ChartEditTest, ButtonsAndModifiersChooseTheNoteType)
{
    const struct
    {
        bool left, right, ctrl, shift;
        int32 type;
    } cases[] = {
        {true, false, false, false, NoteType::Tap},       {true, false, true, false, NoteType::Slide},
        {true, false, false, true, NoteType::FlickLeft},  {true, false, true, true, NoteType::Slide},
        {false, true, false, false, NoteType::Long},      {false, true, true, false, NoteType::Long},
        {false, true, false, true, NoteType::FlickRight}, {false, true, true, true, NoteType::FlickRight},
        {true, true, false, true, NoteType::FlickLeft},   {false, false, true, true, NoteType::Tap},
    };
    for (const auto& c : cases)
    {
        ChartClick click;
        click.left = c.left;
        click.right = c.right;
        click.ctrl = c.ctrl;
        click.shift = c.shift;
        // The cases differ only in their flags, so a failure prints all four to tell which one it
        // was.
        EXPECT_EQ(NoteTypeOf(click), c.type) << c.left << c.right << c.ctrl << c.shift;
    }
}

// The lane is the digit less one, for the digits 1 to 5. With several held the smallest digit
// wins, not the one listed first: 4 and then 2 give lane 1. The digits 6 and 0 must give no lane
// at all, since 5 and -1 would lie outside the five lanes.
TEST(ChartEditTest, TheFirstHeldDigitGivesTheStartLane)
{
    const struct
    {
        std::vector<sorv::Key> held;
        std::optional<int32> lane;
    } cases[] = {
        {{}, std::nullopt},
        {{sorv::Key1}, 0},
        {{sorv::Key5}, 4},
        {{sorv::Key4, sorv::Key2}, 1},
        {{sorv::Key6}, std::nullopt},
        {{sorv::Key0}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        sorv::KeyboardState keyboard;
        for (const sorv::Key& key : c.held)
        {
            // Set in both states, the key counts as held rather than newly pressed, and
            // StartLaneHeld() must still see it.
            keyboard.now[key.code] = keyboard.previous[key.code] = 1;
        }
        EXPECT_EQ(StartLaneHeld(keyboard), c.lane) << c.held.size();
    }
}

TEST(ChartEditTest, AClickReadsButtonsThatWentDownAndKeysThatAreHeld)
{
    sorv::KeyboardState keyboard;
    // Down now but not before, which is what makes a button a click.
    keyboard.now[sorv::MouseL.code] = 1;
    // Down before as well, so this is an old press still being held. If it counted, one press
    // would toggle a note again and again while the button stays down.
    keyboard.now[sorv::MouseR.code] = keyboard.previous[sorv::MouseR.code] = 1;
    keyboard.now[sorv::KeyShift.code] = keyboard.previous[sorv::KeyShift.code] = 1;
    // A digit needs to be down only now: this one, with no earlier state, already gives lane 2.
    keyboard.now[sorv::Key3.code] = 1;
    sorv::MouseState mouse;
    mouse.posF = {100.5, 200.25};
    const ChartClick click = ReadChartClick(keyboard, mouse);
    EXPECT_TRUE(click.left);
    EXPECT_FALSE(click.right);
    EXPECT_TRUE(click.shift);
    EXPECT_FALSE(click.ctrl);
    EXPECT_EQ(click.startLane, 2);
    EXPECT_EQ(click.cursor, (sorv::Vec2{100.5, 200.25}));
}

// Each test gets a fresh editor that has been laid out once, because editChart() finds the measure
// and tick under the cursor from the last layout. A test that changes the zoom, a rhythm or the
// division has to call relayout() again before it clicks.
class ChartClicks : public ::testing::Test
{
protected:
    void SetUp() override { editor.relayout(); }

    // A click at a chart point, the song at its start in a 768-pixel window.
    ChartEdit click(double x, double chartY, bool left = true, std::optional<int32> startLane = std::nullopt,
                    const sorv::String& tempo = u"120")
    {
        ChartClick c;
        // At time 0 chart position 0 sits at y 708 of the 768-pixel window, and later ticks lie
        // above it. So chartY is negative going up: -80 becomes y 628, which is tick 192 at zoom
        // 1.
        c.cursor = {x, chartY + 708};
        c.left = left;
        // Exactly one button is down, so `left` false means a right click and not a click without
        // buttons.
        c.right = !left;
        c.startLane = startLane;
        return editor.editChart(c, 768, 0.0, tempo);
    }

    // This refers to the score's own list, so it shows later edits but must not be kept across an
    // assignment to editor.score.
    const sorv::Array<std::shared_ptr<sorv::Note>>& notesOf(std::size_t measure)
    {
        return editor.score.measures[measure]->notes;
    }

    Editor editor;
};

// At zoom 1 a whole note is 768 ticks and 320 pixels, or 2.4 ticks a pixel. The clicks at 139, 130
// and 120 pixels all resolve to the same line at tick 288, 120 pixels up, so the second and third
// act on the note the first one placed.
TEST_F(ChartClicks, AClickTogglesANoteAndADigitSetsItsStartLane)
{
    editor.channel = 3;
    EXPECT_EQ(click(100, -139), ChartEdit::Toggled);
    ASSERT_EQ(notesOf(0).size(), 1u);
    const auto* tap = dynamic_cast<const sorv::PlayableNote*>(notesOf(0)[0].get());
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->tick, 288);
    EXPECT_EQ(tap->endLane, 0);
    // Without a digit the start lane is the lane clicked.
    EXPECT_EQ(tap->startLane, 0);
    EXPECT_EQ(tap->channel, 3);
    EXPECT_EQ(tap->type, NoteType::Tap);
    EXPECT_EQ(editor.layout.noteList.size(), 1u);

    // With a digit held, a click on an existing note changes its start lane instead of removing
    // it. `tap` is read again below, so the note has to be edited in place and not replaced by a
    // new one.
    EXPECT_EQ(click(100, -130, true, 2), ChartEdit::Toggled);
    ASSERT_EQ(notesOf(0).size(), 1u);
    EXPECT_EQ(tap->startLane, 2);
    EXPECT_EQ(tap->type, NoteType::Tap);

    // A right click removes it too: the type is not compared.
    EXPECT_EQ(click(100, -120, false), ChartEdit::Toggled);
    EXPECT_TRUE(notesOf(0).empty());
    EXPECT_TRUE(editor.layout.noteList.empty());

    // Height 330 is 10 pixels into measure 1, which starts at 320, and resolves to its tick 0. The
    // clicked lane 1 becomes the end lane, while the digit gives the start lane 4.
    EXPECT_EQ(click(170, -330, false, 4), ChartEdit::Toggled);
    ASSERT_EQ(notesOf(1).size(), 1u);
    const auto& longNote = dynamic_cast<const sorv::PlayableNote&>(*notesOf(1)[0]);
    EXPECT_EQ(longNote.type, NoteType::Long);
    EXPECT_EQ(longNote.startLane, 4);
    EXPECT_EQ(longNote.endLane, 1);
    EXPECT_EQ(longNote.tick, 0);
}

// A tempo text matters only when a mark is placed. Placing needs a positive, finite number, and a
// refused text must leave both the notes and the modified flag as they were.
TEST_F(ChartClicks, TheTempoColumnTogglesMarksAndRefusesUnusableTempos)
{
    EXPECT_EQ(click(450, -80, true, std::nullopt, u"150"), ChartEdit::Toggled);
    ASSERT_EQ(notesOf(0).size(), 1u);
    // The exact type is checked first because the static_casts below do not check it themselves.
    EXPECT_EQ(typeid(*notesOf(0)[0]), typeid(sorv::ChangeTempo));
    EXPECT_EQ(static_cast<const sorv::ChangeTempo&>(*notesOf(0)[0]).bpm, 150.0);
    EXPECT_EQ(static_cast<const sorv::ChangeTempo&>(*notesOf(0)[0]).tick, 192);
    // Removed whatever the text says.
    EXPECT_EQ(click(450, -80, false, std::nullopt, u"abc"), ChartEdit::Toggled);
    EXPECT_TRUE(notesOf(0).empty());

    // Cleared after the edits above, so that the flag shows what the refused clicks do.
    editor.modified = false;
    for (const sorv::String text : {u"abc", u"0", u"-5", u"nan", u""})
    {
        EXPECT_EQ(click(450, -80, true, std::nullopt, text), ChartEdit::TempoRefused) << sorv::ToUTF8(text);
    }
    EXPECT_TRUE(notesOf(0).empty());
    EXPECT_FALSE(editor.modified);
    // The number at the start of the text is enough: what follows it is ignored, and the mark gets
    // 99.5.
    EXPECT_EQ(click(450, -80, true, std::nullopt, u"99.5bpm"), ChartEdit::Toggled);
    EXPECT_EQ(static_cast<const sorv::ChangeTempo&>(*notesOf(0)[0]).bpm, 99.5);
}

// Measures are 320 pixels high here, so height 330 falls in measure 1 and 961, one pixel past 3 *
// 320, in measure 3. Selecting is no edit and must not set the modified flag.
TEST_F(ChartClicks, LeftOfTheLanesAClickSelectsAMeasureOnly)
{
    editor.modified = false;
    EXPECT_EQ(click(50, -330), ChartEdit::SelectedMeasure);
    EXPECT_EQ(editor.selectedMeasure, 1);
    // Just short of the first lane, whose left edge is at x 90: lanes are 70 pixels wide and lane
    // 0 is centred on 125.
    EXPECT_EQ(click(89.9, -3 * 320 - 1), ChartEdit::SelectedMeasure);
    EXPECT_EQ(editor.selectedMeasure, 3);
    EXPECT_FALSE(editor.modified);
    // The tempo column is centred on 475 and ends before 510, so this click and the one at -1 lie
    // outside the chart on either side.
    EXPECT_EQ(click(510, -10), ChartEdit::Nothing);
    EXPECT_EQ(click(-1, -10), ChartEdit::Nothing);
    for (const auto& measure : editor.score.measures)
    {
        EXPECT_TRUE(measure->notes.empty());
    }
}

TEST_F(ChartClicks, TheClickFollowsTheScrollAndTheZoomOfTheLastLayout)
{
    // At 1.5 s the chart has scrolled 240 pixels: the judgement line meets tick 576.
    ChartClick c;
    c.cursor = {100, 708};
    c.left = true;
    EXPECT_EQ(editor.editChart(c, 768, 1.5, u"120"), ChartEdit::Toggled);
    EXPECT_EQ(notesOf(0).at(0)->tick, 576);

    // At zoom 2 a whole note is 640 pixels, so 80 pixels are 96 ticks instead of 192. The new zoom
    // counts for clicks once relayout() has run.
    editor.zoom = 2.0;
    editor.relayout();
    c.cursor = {100, 708 - 80};
    EXPECT_EQ(editor.editChart(c, 768, 0.0, u"120"), ChartEdit::Toggled);
    // The note at 96 was placed last but comes first: the measure's notes are in tick order after
    // a click.
    EXPECT_EQ(notesOf(0).at(0)->tick, 96);
    EXPECT_EQ(notesOf(0).at(1)->tick, 576);
}

// The ticks of the playable notes of a measure, in order.
std::vector<int32> TicksOf(const sorv::Measure& measure)
{
    std::vector<int32> ticks;
    for (const auto& note : measure.notes)
    {
        // Comparing the exact type leaves out tempo marks, which share the same list.
        if (typeid(*note) == typeid(sorv::PlayableNote))
        {
            ticks.push_back(note->tick);
        }
    }
    // Sorted so that a score and its copy read from the file compare equal whatever order each one
    // holds its notes in.
    std::sort(ticks.begin(), ticks.end());
    return ticks;
}

// In division 64, lines are 5 pixels and 12 ticks apart. Past about four
// and a half whole notes some of them fit on no line of the file: a click
// there takes nothing, and whatever was placed saves and reads back.
TEST_F(ChartClicks, InLongMeasuresOnlyNotesTheFileCanHoldArePlaced)
{
    struct Case
    {
        int32 beats; // of a quarter note each
        std::vector<int32> clickedLines;
        std::vector<int32> placedTicks;
    };
    // Filled before `cases` is built, since the table copies both vectors.
    std::vector<int32> everyLineOf17{};
    std::vector<int32> everyTickOf17{};
    for (int32 line = 0; line < 17 * 16; ++line)
    {
        everyLineOf17.push_back(line);
        everyTickOf17.push_back(12 * line);
    }
    const Case cases[] = {
        {32, {1, 2}, {24}},
        {17, everyLineOf17, everyTickOf17},
    };
    const std::filesystem::path folder = sorv::test::NewScratchFolder();
    for (const Case& c : cases)
    {
        editor.score = sorv::Score();
        // The order matters: the rhythm gives the measure its length, updateMeasureLengths() works
        // that out, and relayout() then uses it to place the lines the clicks are matched to.
        editor.score.measures[0]->rhythm = std::make_shared<sorv::Rhythm>(c.beats, 4);
        editor.score.updateMeasureLengths();
        editor.divisionIndex = 4;
        editor.relayout();
        for (const int32 line : c.clickedLines)
        {
            // A line missing from placedTicks must answer NoteOffLine, so a refusal is expected by
            // name and not only seen as a missing note.
            const bool placed = std::find(c.placedTicks.begin(), c.placedTicks.end(), 12 * line) != c.placedTicks.end();
            EXPECT_EQ(click(100, -5.0 * line), placed ? ChartEdit::Toggled : ChartEdit::NoteOffLine)
                << c.beats << "/4, line " << line;
        }
        EXPECT_EQ(TicksOf(*editor.score.measures[0]), c.placedTicks) << c.beats << "/4";

        const sorv::String path = sorv::test::PathText(folder / (std::to_string(c.beats) + ".txt"));
        // Stops the test on failure, since reading the file back would then prove nothing.
        ASSERT_TRUE(editor.score.save(path));
        const sorv::Score read(path);
        EXPECT_TRUE(read.errors.empty()) << c.beats << "/4";
        EXPECT_EQ(TicksOf(*read.measures.at(0)), c.placedTicks) << c.beats << "/4: as saved";
    }
}

// The file places a tempo mark by a fraction of a whole note: in a longer
// measure a click past the first whole note places nothing, and says why,
// while a mark left there by a program still goes with a click. What was
// placed saves and reads back.
TEST_F(ChartClicks, InLongMeasuresTempoMarksGoOnlyWithinTheFirstWholeNote)
{
    struct Case
    {
        int32 numerator, denominator;
        // On division 64, 5 pixels and 12 ticks apart.
        int32 line;
        ChartEdit edit;
    };
    const Case cases[] = {
        {5, 4, 63, ChartEdit::Toggled},
        {5, 4, 64, ChartEdit::TempoPastWholeNote},
        {5, 4, 79, ChartEdit::TempoPastWholeNote},
        {9, 8, 63, ChartEdit::Toggled},
        {9, 8, 64, ChartEdit::TempoPastWholeNote},
        {8, 4, 63, ChartEdit::Toggled},
        {8, 4, 64, ChartEdit::TempoPastWholeNote},
        {8, 4, 127, ChartEdit::TempoPastWholeNote},
        {4, 4, 63, ChartEdit::Toggled},
    };
    const std::filesystem::path folder = sorv::test::NewScratchFolder();
    for (const Case& c : cases)
    {
        const std::string what =
            std::to_string(c.numerator) + "/" + std::to_string(c.denominator) + ", tick " + std::to_string(12 * c.line);
        editor.score = sorv::Score();
        editor.score.measures[0]->rhythm = std::make_shared<sorv::Rhythm>(c.numerator, c.denominator);
        editor.score.updateMeasureLengths();
        editor.divisionIndex = 4;
        editor.relayout();
        // Cleared after relayout(), so that only the click below can set it.
        editor.modified = false;
        EXPECT_EQ(click(450, -5.0 * c.line, true, std::nullopt, u"150"), c.edit) << what;
        const bool placed = c.edit == ChartEdit::Toggled;
        // Stops here on a wrong count, because the checks below index the first note.
        ASSERT_EQ(notesOf(0).size(), placed ? 1u : 0u) << what;
        EXPECT_EQ(editor.modified, placed) << what;

        const sorv::String path = sorv::test::PathText(folder / "chart.txt");
        ASSERT_TRUE(editor.score.save(path)) << what;
        const sorv::Score read(path);
        ASSERT_EQ(read.measures.at(0)->notes.size(), notesOf(0).size()) << what;
        if (placed)
        {
            EXPECT_EQ(read.measures[0]->notes[0]->tick, 12 * c.line) << what;
        }
        if (!placed)
        {
            // Put into the measure directly, as a click would be refused. No relayout() follows,
            // so the click has to find the mark all the same, and removing must be tried before
            // the whole-note limit is applied.
            test::AddTempo(editor, 0, 12 * c.line, 150.0);
            EXPECT_EQ(click(450, -5.0 * c.line), ChartEdit::Toggled) << what << ": removed";
            EXPECT_TRUE(notesOf(0).empty()) << what;
        }
    }
}

TEST(ChartEditSeekTest, ASeekMarksTheNotesBeforeItPlayed)
{
    Editor e;
    auto a = fumenta::test::AddNote(e, 0, 0, 0, 0, NoteType::Tap);
    auto b = fumenta::test::AddNote(e, 0, 384, 0, 0, NoteType::Tap);
    e.relayout();
    e.markPlayedBefore(1.0);
    EXPECT_TRUE(a->played);
    EXPECT_FALSE(b->played);
    // Seeking back must also clear the flag, or the first note would stay played when the song is
    // heard again.
    e.markPlayedBefore(0.0);
    EXPECT_FALSE(a->played);
    e.relayout();
    e.markPlayedBefore(2.0);
    // Another layout pass must keep the played flags, or an edit during playback would bring back
    // notes already passed.
    e.relayout();
    EXPECT_TRUE(a->played && b->played);
}

} // namespace
