// The commands behind the tool panel's zoom, measure, rhythm, channel and
// division widgets, on the real GUI, with message boxes answered by the
// scripted dialogs and a song that plays until a command pauses it.
#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/editor/RhythmText.hpp"
#include "app/editor/WidgetIds.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"
#include "tests/chart/ChartTestSupport.hpp"
#include "tests/editor/PanelEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace sorv;
namespace pd = platform::dialogs;
namespace WidgetId = fumenta::WidgetId;

namespace {

// Calls editor commands directly and compares the chart, the layout, the widget texts and the
// shown boxes with tables of expected results. Where a box may come up, a case builds its chart,
// lays it out, calls ready(), takes copies of the old state and queues the button to press; the
// command comes last, because its box is answered while it is still running. expectBox() then
// checks the new box against the count taken beforehand. The state lives in the one editor inside
// m_engine, so a loop has to reset whatever an earlier case changed, usually by assigning a fresh
// Score.
class EditorCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed start is fatal here, and GoogleTest then skips the test body, which would
        // otherwise reach through m_engine.editor.
        ASSERT_TRUE(m_engine.start());
        m_engine.useSong(10.0);
    }

    fumenta::Editor& editor() { return *m_engine.editor; }
    // A reference into the editor's own score, so writes go straight into the chart. Copy it with
    // a plain auto to keep the old list for a later comparison.
    Array<std::shared_ptr<Measure>>& measures() { return editor().score.measures; }
    // Returned by value: a size or entry taken from it stays as it was while later commands show
    // more boxes.
    std::vector<pd::ShownDialog> shown() { return m_engine.test.dialogs.shown(); }

    // The song plays and the chart is unmodified before each command.
    void ready()
    {
        // Playing is what makes the pause observable: expectBox() wants the song stopped, and the
        // cases without a box want it still running. The song itself was set in SetUp().
        ASSERT_TRUE(editor().song.play());
        ASSERT_TRUE(editor().song.isPlaying());
        editor().modified = false;
    }

    // Exactly one box more than before, with the editor's caption, the text
    // and the buttons, shown with the song paused.
    void expectBox(std::size_t before, const std::u16string& text, std::size_t buttons, const std::string& what)
    {
        // The size check is fatal because back() needs at least one box. Comparing with the
        // earlier count, not with 1, lets loops go on adding boxes to the same record.
        const auto boxes = shown();
        ASSERT_EQ(boxes.size(), before + 1) << what;
        EXPECT_EQ(boxes.back().kind, pd::DialogKind::MessageBox) << what;
        EXPECT_EQ(boxes.back().title, "Fumenta") << what;
        EXPECT_EQ(boxes.back().text, ToUTF8(text)) << what;
        EXPECT_EQ(boxes.back().buttons.size(), buttons) << what;
        EXPECT_FALSE(editor().song.isPlaying()) << what << ": the song is paused before the box";
    }

    // Sizes measures to n: new ones empty, whole.
    void measureCount(std::size_t n)
    {
        // Shrinking drops measures from the end. Growing appends null pointers, which the loop
        // below replaces, since the tests and the editor go through these pointers.
        measures().resize(n);
        for (auto& m : measures())
        {
            if (!m)
            {
                m = std::make_shared<Measure>();
            }
        }
    }

    void addTap(std::size_t measure, int32 tick)
    {
        // The measure must already exist. The note is only added to the list; lengths and layout
        // stay as they are until the test updates them or a command does.
        measures()[measure]->notes.push_back(std::make_shared<PlayableNote>(tick, 0, 0, 0, 2));
    }

    sorv::test::PanelEngine m_engine;
};

TEST_F(EditorCommandTest, TheRhythmTextSetsTheSelectedMeasuresRhythmOrIsRefusedWithItsMessage)
{
    struct Case
    {
        const char16_t* text;
        int32 numerator; // 0: refused
        int32 denominator;
        const char16_t* refusal;
    };
    // Each number follows C's integer notation and ends at the first character that does not
    // belong to it. So 0x3/0x10 is 3/16, 010 is octal 8 and 012 is octal 10, an unsupported
    // denominator, while 08 stops after its 0 and is refused as not positive. A missing number
    // also counts as not positive. The numerator has no upper limit of its own: 99999999999 is
    // held at the largest int32, 2147483647.
    const Case cases[] = {
        {u"3/4", 3, 4, nullptr},
        {u" 3/ 4", 3, 4, nullptr},
        {u"7/8/9", 7, 8, nullptr},
        {u"0x3/0x10", 3, 16, nullptr},
        {u"5/8abc", 5, 8, nullptr},
        {u"16/4", 16, 4, nullptr},
        {u"256/64", 256, 64, nullptr},
        {u"3/", 0, 0, fumenta::RhythmNotPositiveText},
        {u"/4", 0, 0, fumenta::RhythmNotPositiveText},
        {u"08/4", 0, 0, fumenta::RhythmNotPositiveText},
        {u"-3/4", 0, 0, fumenta::RhythmNotPositiveText},
        {u"3/5", 0, 0, fumenta::RhythmDenominatorText},
        {u"3/012", 0, 0, fumenta::RhythmDenominatorText},
        {u"3/010", 3, 8, nullptr},
        {u"34", 0, 0, fumenta::RhythmNoSlashText},
        {u"", 0, 0, fumenta::RhythmNoSlashText},
        {u"17/4", 17, 4, nullptr},
        {u"32/4", 32, 4, nullptr},
        {u"257/64", 257, 64, nullptr},
        {u"2147483647/4", 2147483647, 4, nullptr},
        {u"99999999999/4", 2147483647, 4, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string what = ToUTF8(c.text);
        // A fresh score drops the rhythm set by the case before. Without it a refusal could not be
        // told from an old rhythm that was left standing.
        editor().score = Score();
        // With measure 2 selected, measure 1 can show that nothing before the selection changes,
        // and measure 199 that everything after it follows.
        editor().selectedMeasure = 2;
        editor().relayout();
        ready();
        const std::size_t before = shown().size();
        if (c.refusal)
        {
            // Queued only for refusals, so an accepted text that wrongly opened a box would find
            // no answer prepared for it.
            m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
        }
        editor().mainPanel.getTextField(WidgetId::MeasureRhythm).setText(c.text);
        editor().setRhythm();
        if (c.refusal)
        {
            expectBox(before, c.refusal, 1, what);
            EXPECT_EQ(measures()[2]->rhythm, nullptr) << what;
            EXPECT_FALSE(editor().modified) << what;
            // A refused text leaves the rhythm null, so the checks below, which read through it,
            // must not run.
            continue;
        }
        EXPECT_EQ(shown().size(), before) << what;
        ASSERT_NE(measures()[2]->rhythm, nullptr) << what;
        EXPECT_EQ(measures()[2]->rhythm->numerator, c.numerator) << what;
        EXPECT_EQ(measures()[2]->rhythm->denominator, c.denominator) << what;
        // The accepted denominators in the table are powers of two, so the quotient is exact and
        // can be compared with ==. For example 5/8 gives 0.625 and 17/4 gives 4.25.
        const double length = double(c.numerator) / c.denominator;
        EXPECT_EQ(measures()[1]->length, 1.0) << what;
        EXPECT_EQ(measures()[2]->length, length) << what;
        EXPECT_EQ(measures()[199]->length, length) << what << ": the rhythm holds to the chart's end";
        EXPECT_TRUE(editor().modified) << what;
        EXPECT_TRUE(editor().song.isPlaying()) << what << ": no box, no pause";
    }
    EXPECT_EQ(m_engine.test.dialogs.unansweredCount(), 0u);
}

TEST_F(EditorCommandTest, RemovingARhythmGivesTheMeasureThePreviousLength)
{
    // Two rhythms in a row: without its own 5/8, measure 2 has to fall back to the 3/4 of measure
    // 1, not to the default length of 1.0.
    measures()[1]->rhythm = std::make_shared<Rhythm>(3, 4);
    measures()[2]->rhythm = std::make_shared<Rhythm>(5, 8);
    // Setting a rhythm directly does not touch the stored lengths, so they are brought up to date
    // before the first command.
    editor().score.updateMeasureLengths();
    // The first pass removes the 5/8. The second finds measure 2 without a rhythm, and the third
    // picks measure 0, which never had one; both must still mark the chart as modified.
    for (const int32 selected : {2, 2, 0})
    {
        editor().selectedMeasure = selected;
        editor().modified = false;
        editor().removeRhythm();
        EXPECT_TRUE(editor().modified) << "also when it had none";
    }
    EXPECT_EQ(measures()[2]->rhythm, nullptr);
    EXPECT_EQ(measures()[2]->length, 0.75);
    EXPECT_EQ(measures()[3]->length, 0.75);
    EXPECT_TRUE(shown().empty());
}

TEST_F(EditorCommandTest, InsertingPutsAnEmptyMeasureAtTheSelectionUpToTheLimit)
{
    struct Case
    {
        const char* what;
        std::size_t count;
        int32 selected;
        bool refused;
    };
    // The limit is 999 measures: 998 may grow to 999, while 999 and anything already above it are
    // refused with the chart left alone.
    const Case cases[] = {
        {"first", 200, 0, false},        {"fourth", 200, 3, false},      {"last", 200, 199, false},
        {"998 measures", 998, 5, false}, {"999 measures", 999, 5, true}, {"1000 measures", 1000, 5, true},
    };
    for (const Case& c : cases)
    {
        editor().score = Score();
        measureCount(c.count);
        // Measure 2 in 3/4: a measure inserted after it takes that length.
        measures()[2]->rhythm = std::make_shared<Rhythm>(3, 4);
        // The only note sits at the start of the selected measure, so it has to travel with that
        // measure when the new one is put in front of it.
        addTap(std::size_t(c.selected), 0);
        editor().score.updateMeasureLengths();
        editor().selectedMeasure = c.selected;
        editor().relayout();
        ready();
        // Copies the pointers, not the measures. Later comparisons are therefore by identity: the
        // same Measure objects must be found again, at their old or shifted places.
        const auto old = measures();
        const std::size_t before = shown().size();
        if (c.refused)
        {
            m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
        }
        editor().addMeasure();
        if (c.refused)
        {
            expectBox(before, u"これ以上小節を追加出来ません。", 1, c.what);
            EXPECT_EQ(measures(), old) << c.what;
            EXPECT_FALSE(editor().modified) << c.what;
            continue;
        }
        EXPECT_EQ(shown().size(), before) << c.what;
        ASSERT_EQ(measures().size(), c.count + 1) << c.what;
        EXPECT_EQ(editor().selectedMeasure, c.selected) << c.what << ": the new measure is selected";
        const auto& added = *measures()[std::size_t(c.selected)];
        EXPECT_TRUE(added.notes.empty()) << c.what;
        EXPECT_EQ(added.rhythm, nullptr) << c.what;
        // A rhythm holds until the next one. Inserted at 3, 5 or 199, the measure lies behind the
        // 3/4 of measure 2 and gets 0.75; inserted at 0 it lies before it and keeps 1.0.
        EXPECT_EQ(added.length, c.selected > 2 ? 0.75 : 1.0) << c.what;
        EXPECT_EQ(measures()[std::size_t(c.selected) + 1], old[std::size_t(c.selected)]) << c.what << ": moved on";
        EXPECT_EQ(measures().back(), old.back()) << c.what;
        ASSERT_EQ(editor().layout.noteList.size(), 1u) << c.what;
        // The clearest case is the first measure: its tap was at time 0 and can only have a later
        // time if the layout was redone after the insertion.
        EXPECT_GT(editor().layout.noteList[0]->time, 0.0) << c.what << ": laid out again, a measure later";
        EXPECT_TRUE(editor().modified) << c.what;
    }
    EXPECT_EQ(m_engine.test.dialogs.unansweredCount(), 0u);
}

TEST_F(EditorCommandTest, DeletingRemovesTheSelectedMeasureAskingOnlyWhenItHoldsNotes)
{
    struct Case
    {
        const char* what;
        std::size_t count;
        int32 selected;
        int notes;  // 0 none, 1 a tap, 2 a tempo mark
        int answer; // the box's button, 0 for none asked
        bool removed;
        int32 selectedAfter;
    };
    // Tempo marks count as content just as taps do, and closing the box means the same as No. The
    // selection keeps its index, so it lands on the measure that moved up; only when the last
    // measure goes does it step back, from 199 to 198 or from 1 to 0.
    const Case cases[] = {
        {"empty first", 200, 0, 0, 0, true, 0},
        {"empty fourth", 200, 3, 0, 0, true, 3},
        {"empty last", 200, 199, 0, 0, true, 198},
        {"a tap, Yes", 200, 3, 1, pd::MessageBoxId::Yes, true, 3},
        {"a tap, No", 200, 3, 1, pd::MessageBoxId::No, false, 3},
        {"a tempo mark, Yes", 200, 3, 2, pd::MessageBoxId::Yes, true, 3},
        {"a tempo mark, closed", 200, 3, 2, pd::MessageBoxId::Close, false, 3},
        {"a tap in the last, Yes", 200, 199, 1, pd::MessageBoxId::Yes, true, 198},
        {"two measures, last", 2, 1, 0, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        editor().score = Score();
        measureCount(c.count);
        // This tap is kept out of the measure to be deleted: in measure 1 when measure 0 goes,
        // otherwise in measure 0. It is the one note the layout must still hold at the end.
        addTap(c.selected == 0 ? 1 : 0, 96); // stays
        if (c.notes == 1)
        {
            addTap(std::size_t(c.selected), 0);
        }
        else if (c.notes == 2)
        {
            measures()[std::size_t(c.selected)]->notes.push_back(std::make_shared<ChangeTempo>(0, 90.0));
        }
        editor().selectedMeasure = c.selected;
        editor().relayout();
        ready();
        const auto old = measures();
        const std::size_t before = shown().size();
        if (c.answer != 0)
        {
            // The answer has to be waiting before the call. Cases with an answer of 0 queue
            // nothing and expect no box.
            m_engine.test.dialogs.pressButton(c.answer);
        }
        editor().removeMeasure();
        EXPECT_EQ(m_engine.test.dialogs.unansweredCount(), 0u) << c.what;
        if (c.answer != 0)
        {
            expectBox(before, u"ノートが含まれています。小節を削除しますか？", 2, c.what);
        }
        else
        {
            EXPECT_EQ(shown().size(), before) << c.what << ": nothing asked";
        }
        // Checked for both outcomes, since after a No the selection must not have moved either.
        EXPECT_EQ(editor().selectedMeasure, c.selectedAfter) << c.what;
        EXPECT_EQ(editor().modified, c.removed) << c.what;
        if (!c.removed)
        {
            EXPECT_EQ(measures(), old) << c.what;
            continue;
        }
        ASSERT_EQ(measures().size(), c.count - 1) << c.what;
        for (const auto& m : measures())
        {
            // Compared by pointer, so this proves that the selected measure itself is gone; the
            // size check alone would also pass if a neighbour had been removed.
            EXPECT_NE(m, old[std::size_t(c.selected)]) << c.what;
        }
        EXPECT_EQ(editor().layout.noteList.size(), 1u) << c.what << ": laid out again";
    }
}

TEST_F(EditorCommandTest, TheLastMeasureIsNeverDeleted)
{
    measureCount(1);
    // The measure holds a note, yet the single expected box is the refusal with one button. The
    // question about contained notes must not come first.
    addTap(0, 0);
    editor().relayout();
    ready();
    m_engine.test.dialogs.pressButton(pd::MessageBoxId::OK);
    editor().removeMeasure();
    expectBox(0, u"小節を全て削除することは出来ません。", 1, "one measure");
    EXPECT_EQ(measures().size(), 1u);
    EXPECT_EQ(measures()[0]->notes.size(), 1u);
    EXPECT_FALSE(editor().modified);
}

TEST_F(EditorCommandTest, TheZoomFollowsTheSliderAndShowsAWholePercentage)
{
    // The slider keeps values between 0.2 and 5.0, so 0.1 shows 20% and 7.0 shows 500%. The
    // percentage is rounded, not cut off: 1.0 - 0.05 - 0.05 comes out slightly below 0.9 in binary
    // and would otherwise read 89%.
    const struct
    {
        double value;
        const char16_t* ratio;
    } cases[] = {
        {1.0, u"100%"},  {0.994, u"99%"}, {0.9, u"90%"},  {1.0 - 0.05 - 0.05, u"90%"},
        {0.2, u"20%"},   {0.1, u"20%"},   {5.0, u"500%"}, {7.0, u"500%"},
        {1.15, u"115%"}, {2.5, u"250%"},
    };
    // The tap is in measure 1 because a note at the very start of the chart would have y 0 at any
    // zoom and prove nothing.
    addTap(1, 0);
    for (const auto& c : cases)
    {
        editor().modified = false;
        editor().mainPanel.getSlider(WidgetId::Zoom).setValue(c.value);
        editor().onZoomChanged();
        // Read back from the slider, because for 0.1 and 7.0 the value it holds is not the one
        // that was set.
        const double zoom = editor().mainPanel.getSlider(WidgetId::Zoom).value();
        EXPECT_EQ(editor().zoom, zoom) << c.value;
        EXPECT_EQ(editor().mainPanel.getText(WidgetId::ZoomRatio).text, c.ratio) << c.value;
        ASSERT_EQ(editor().layout.noteList.size(), 1u);
        // A 4/4 measure is 768 ticks, and 192 ticks take 80 pixels at zoom 1, with y falling as
        // time goes on. The tap therefore sits at -320 at zoom 1, -64 at 0.2 and -800 at 2.5.
        EXPECT_EQ(editor().layout.noteList[0]->pos.y, int32(80 * zoom * (768 / -192.0)))
            << c.value << ": laid out at the zoom";
        EXPECT_TRUE(editor().modified) << c.value;
    }
}

TEST_F(EditorCommandTest, ChannelAndDivisionStepWithinTheirBoundsAndShowTheirValue)
{
    using Step = void (fumenta::Editor::*)();
    // The divisions run 4, 8, 16, 32, 64, 12, 24, 48, with the triplet ones after 64 and not
    // sorted in between. The walk starts at 8 and pushes against both ends, where a further step
    // changes nothing; the channel likewise stays at 0 when stepped down.
    const struct
    {
        Step step;
        int32 channel;
        const char16_t* division;
    } steps[] = {
        {&fumenta::Editor::channelDown, 0, u"8"},   {&fumenta::Editor::channelUp, 1, u"8"},
        {&fumenta::Editor::channelUp, 2, u"8"},     {&fumenta::Editor::channelDown, 1, u"8"},
        {&fumenta::Editor::divisionDown, 1, u"4"},  {&fumenta::Editor::divisionDown, 1, u"4"},
        {&fumenta::Editor::divisionUp, 1, u"8"},    {&fumenta::Editor::divisionUp, 1, u"16"},
        {&fumenta::Editor::divisionUp, 1, u"32"},   {&fumenta::Editor::divisionUp, 1, u"64"},
        {&fumenta::Editor::divisionUp, 1, u"12"},   {&fumenta::Editor::divisionUp, 1, u"24"},
        {&fumenta::Editor::divisionUp, 1, u"48"},   {&fumenta::Editor::divisionUp, 1, u"48"},
        {&fumenta::Editor::divisionDown, 1, u"24"},
    };
    for (int i = 0; i < 1000; ++i)
    {
        editor().channelUp();
    }
    EXPECT_EQ(editor().channel, 1000) << "no upper bound";
    EXPECT_EQ(editor().mainPanel.getText(WidgetId::Channel).text, u"1000");
    // Sets the value behind the widget's back, so the channel text is not updated by this line.
    editor().channel = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        (editor().*steps[i].step)();
        EXPECT_EQ(editor().channel, steps[i].channel) << "step " << i;
        EXPECT_EQ(editor().mainPanel.getText(WidgetId::Division).text, steps[i].division) << "step " << i;
        EXPECT_EQ(Format(editor().division()), steps[i].division) << "step " << i;
        // The first step tries to go below 0 after that direct reset. Only from the second step on
        // has a real channel change rewritten the text, so it is compared from there.
        if (i > 0)
        {
            EXPECT_EQ(editor().mainPanel.getText(WidgetId::Channel).text, Format(steps[i].channel)) << "step " << i;
        }
    }
    EXPECT_FALSE(editor().modified) << "settings only";
    EXPECT_TRUE(editor().layout.noteList.empty()) << "no layout";
}

// A new or removed rhythm, or a removed measure, that leaves notes or tempo
// marks where the file cannot hold them in their measure (past its new end,
// or on no note line of its new length) asks first, naming how many. Yes
// takes them out at once, in view, and the saved file reads back to the
// chart as drawn; No changes nothing.
TEST_F(EditorCommandTest, ChangesThatLeaveNotesTheFileCannotHoldAskFirst)
{
    // The first three can change how long measures are. Inserting leaves the later lengths alone
    // but raises the measure numbers, which also affects what a line of the file can hold.
    enum class Command
    {
        SetRhythm,
        RemoveRhythm,
        RemoveMeasure,
        InsertMeasure,
    };
    // Lane 0 on every line of division 64 in measure 0, placed by clicks
    // (5 pixels and 12 ticks apart).
    const auto tapEveryLine = [this]
    {
        // Index 4 is division 64, so neighbouring lines are 768 / 64 = 12 ticks apart. The
        // relayout comes before the clicks so that they meet the current chart.
        editor().divisionIndex = 4;
        editor().relayout();
        for (int32 line = 0; line < 64; ++line)
        {
            fumenta::ChartClick click;
            click.cursor = {100, 708 - 5.0 * line};
            click.left = true;
            ASSERT_EQ(editor().editChart(click, 768, 0.0, u"120"), fumenta::ChartEdit::Toggled) << line;
        }
    };
    std::vector<int32> everyLine;
    for (int32 line = 0; line < 64; ++line)
    {
        everyLine.push_back(12 * line);
    }
    // In 32/4 (6144 ticks) a tap alone at tick 12 or 684 would need a grid
    // of more slots than a line holds: 12/6144 and 684/6144 of the measure
    // start no slot of any grid of up to 291 slots.
    std::vector<int32> butTwoLines = everyLine;
    std::erase_if(butTwoLines, [](int32 tick) { return tick == 12 || tick == 684; });
    struct Item
    {
        std::size_t measure;
        int32 tick;
        bool tempo = false;
    };
    struct Case
    {
        const char* what;
        bool tapEveryLine;
        std::vector<std::pair<std::size_t, Rhythm>> rhythms;
        std::vector<Item> items;
        int32 selected;
        Command command;
        const char16_t* rhythmText;
        // Asked about; none: nothing is asked.
        int32 notesGoing;
        int32 marksGoing;
        // After Yes, every tick of this measure (an index after the command).
        std::size_t watched;
        std::vector<int32> ticksKept;
    };
    // A quarter is 192 ticks, so 3/4 ends at 576, 4/4 at 768 and 6/4 at 1152. The end tick already
    // belongs to the next measure: when 6/4 becomes 4/4, the taps at 768 and 960 go and the tempo
    // mark at 700 stays. Measures without a rhythm of their own follow the one before, so the
    // counts may span several measures: removing the 6/4 of measure 2 costs tick 1000 there and
    // tick 800 in measure 3.
    const Case cases[] = {
        {"division-64 taps, then 32/4", true, {}, {}, 0, Command::SetRhythm, u"32/4", 2, 0, 0, butTwoLines},
        {"division-64 taps, then 8/4", true, {}, {}, 0, Command::SetRhythm, u"8/4", 0, 0, 0, everyLine},
        {"6/4 with taps past beat 4, then 4/4",
         false,
         {{0, {6, 4}}},
         {{0, 0}, {0, 768}, {0, 960}, {0, 700, true}},
         0,
         Command::SetRhythm,
         u"4/4",
         2,
         0,
         0,
         {0, 700}},
        {"a tempo mark past beat 3, then 3/4",
         false,
         {},
         {{0, 0, true}, {0, 672, true}, {0, 384}},
         0,
         Command::SetRhythm,
         u"3/4",
         0,
         1,
         0,
         {0, 384}},
        {"the measure after a new rhythm shrinks too",
         false,
         {},
         {{3, 600}, {3, 576, true}, {3, 0}},
         2,
         Command::SetRhythm,
         u"3/4",
         1,
         1,
         3,
         {0}},
        {"removing 6/4: the measure and the next take 4/4",
         false,
         {{2, {6, 4}}},
         {{2, 100}, {2, 1000}, {3, 800}, {3, 0, true}},
         2,
         Command::RemoveRhythm,
         nullptr,
         2,
         0,
         2,
         {100}},
        {"removing an empty 6/4 measure: the one after takes 4/4",
         false,
         {{1, {6, 4}}},
         {{2, 0}, {2, 900}},
         1,
         Command::RemoveMeasure,
         nullptr,
         1,
         0,
         1,
         {0}},
        // A note line of measure 10 holds one slot less than one of measure
        // 9: tick 1188 of 34/4 needs the finest grid that still fits at 9.
        {"a 34/4 measure 9 becomes measure 10",
         false,
         {{9, {34, 4}}},
         {{9, 1188}, {9, 0}},
         0,
         Command::InsertMeasure,
         nullptr,
         1,
         0,
         10,
         {0}},
    };
    const std::filesystem::path folder = sorv::test::NewScratchFolder();
    for (const Case& c : cases)
    {
        // Both answers start from a chart built anew, so what Yes removed is back for No. A case
        // that asks nothing runs once.
        for (const int answer : {pd::MessageBoxId::Yes, pd::MessageBoxId::No})
        {
            const bool asks = c.notesGoing + c.marksGoing > 0;
            if (!asks && answer == pd::MessageBoxId::No)
            {
                continue;
            }
            const std::string what = std::string(c.what) + (answer == pd::MessageBoxId::Yes ? ", Yes" : ", No");
            editor().score = Score();
            for (const auto& [measure, r] : c.rhythms)
            {
                // Each run gets its own Rhythm object, copied from the table, so nothing done to
                // the chart can reach the case's data.
                measures()[measure]->rhythm = std::make_shared<Rhythm>(r);
            }
            // Lengths must be right before the clicks and the layout, which place notes by them.
            editor().score.updateMeasureLengths();
            for (const Item& item : c.items)
            {
                item.tempo ? measures()[item.measure]->notes.push_back(std::make_shared<ChangeTempo>(item.tick, 150.0))
                           : addTap(item.measure, item.tick);
            }
            if (c.tapEveryLine)
            {
                tapEveryLine();
            }
            editor().selectedMeasure = c.selected;
            editor().relayout();
            ready();
            // This copy shares its Measure objects with the chart, so it only reveals measures
            // added, removed or swapped. Changes inside a measure would show in both, which is why
            // rhythm, notes and length are copied separately below.
            const auto oldMeasures = measures();
            std::vector<std::shared_ptr<Rhythm>> oldRhythms;
            std::vector<Array<std::shared_ptr<Note>>> oldNotes;
            std::vector<double> oldLengths;
            for (const auto& m : measures())
            {
                oldRhythms.push_back(m->rhythm);
                oldNotes.push_back(m->notes);
                oldLengths.push_back(m->length);
            }
            const std::size_t before = shown().size();
            if (asks)
            {
                m_engine.test.dialogs.pressButton(answer);
            }

            // Only the SetRhythm cases carry a text; the other commands do not need the field.
            if (c.rhythmText)
            {
                editor().mainPanel.getTextField(WidgetId::MeasureRhythm).setText(c.rhythmText);
            }
            switch (c.command)
            {
            case Command::SetRhythm:
                editor().setRhythm();
                break;
            case Command::RemoveRhythm:
                editor().removeRhythm();
                break;
            case Command::RemoveMeasure:
                editor().removeMeasure();
                break;
            case Command::InsertMeasure:
                editor().addMeasure();
                break;
            }

            EXPECT_EQ(m_engine.test.dialogs.unansweredCount(), 0u) << what;
            if (asks)
            {
                // The question names its cause: changed numbers of the later measures for an
                // insertion, changed lengths otherwise. Both counts appear even when one is 0, and
                // there are two buttons, unlike the refusals with their single one.
                expectBox(before,
                          (String(c.command == Command::InsertMeasure ? u"後ろの小節の番号が変わるため"
                                                                      : u"小節の長さが変わるため") +
                           u"、収まらなくなるノート" + Format(c.notesGoing) + u"個とテンポ変更" + Format(c.marksGoing) +
                           u"個を削除します。よろしいですか？")
                              .str(),
                          2, what);
            }
            else
            {
                EXPECT_EQ(shown().size(), before) << what << ": nothing asked";
            }
            if (answer == pd::MessageBoxId::No)
            {
                // The list is compared first, then the content of each measure, so a command that
                // tried out the change before asking must have put everything back.
                EXPECT_EQ(measures(), oldMeasures) << what;
                for (std::size_t i = 0; i < measures().size(); ++i)
                {
                    EXPECT_EQ(measures()[i]->rhythm, oldRhythms[i]) << what << ", measure " << i;
                    EXPECT_EQ(measures()[i]->notes, oldNotes[i]) << what << ", measure " << i;
                    EXPECT_EQ(measures()[i]->length, oldLengths[i]) << what << ", measure " << i;
                }
                EXPECT_FALSE(editor().modified) << what;
                continue;
            }

            EXPECT_TRUE(editor().modified) << what;
            std::vector<int32> ticks;
            for (const auto& note : measures()[c.watched]->notes)
            {
                ticks.push_back(note->tick);
            }
            // Notes stand in the measure in the order they were added, for example 0, 700 after a
            // tap and a tempo mark, so the ticks are sorted before comparing. Tempo marks are
            // included.
            std::sort(ticks.begin(), ticks.end());
            EXPECT_EQ(ticks, c.ticksKept) << what;
            std::size_t playable = 0;
            for (const auto& m : measures())
            {
                for (const auto& note : m->notes)
                {
                    // The exact type is compared, so tempo marks are left out; the layout's note
                    // list has entries for playable notes only.
                    playable += typeid(*note) == typeid(PlayableNote) ? 1 : 0;
                }
            }
            EXPECT_EQ(editor().layout.noteList.size(), playable) << what << ": laid out at once";

            // What is drawn is what the file holds.
            const String path = sorv::test::PathText(folder / "saved.txt");
            // Each run overwrites the same file and reads it into a separate Score, which makes
            // the comparison independent of the editor's own chart.
            ASSERT_TRUE(editor().score.save(path)) << what;
            const Score read(path);
            // A file makes at least 200 measures; empty ones at the end
            // write nothing.
            for (std::size_t i = read.measures.size(); i < measures().size(); ++i)
            {
                // After an insertion the chart has 201 measures while the file may read back as
                // 200. The surplus one must be empty, or the file would have lost something.
                EXPECT_TRUE(measures()[i]->notes.empty() && !measures()[i]->rhythm) << what << ", measure " << i;
            }
            // Removing a measure leaves 199, fewer than the 200 the file makes, so only the
            // measures both have are compared.
            for (std::size_t i = 0; i < std::min(measures().size(), read.measures.size()); ++i)
            {
                EXPECT_EQ(read.measures[i]->length, measures()[i]->length) << what << ", measure " << i;
                auto drawn = sorv::test::Records(*measures()[i]);
                auto saved = sorv::test::Records(*read.measures[i]);
                // The file need not keep the order in which notes were added, so both sides are
                // sorted; a missing, extra or moved note still shows as a difference.
                std::sort(drawn.begin(), drawn.end());
                std::sort(saved.begin(), saved.end());
                EXPECT_EQ(saved, drawn) << what << ", measure " << i;
            }
        }
    }
}

} // namespace
