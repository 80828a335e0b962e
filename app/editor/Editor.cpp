/*
 * Carries out mouse edits on the chart and keeps the derived layout in step with it. A click is
 * converted from window to chart coordinates, sorted by column, and then either selects a measure
 * or toggles a note or tempo mark at the snapped tick. Clicks are resolved against the layout of
 * the last pass, while the edit goes into the score, so the chart is laid out again after a
 * toggle. Refused placements return before anything is changed.
 */
#include "app/editor/Editor.hpp"

#include "app/chart/ChartCapacity.hpp"
#include "app/chart/DecimalText.hpp"
#include "app/editor/ChartDrawing.hpp"
#include "app/editor/ChartPlacement.hpp"
#include "app/editor/MeasureFit.hpp"
#include "app/editor/Tempo.hpp"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace fumenta {

using sorv::ChangeTempo;
using sorv::Note;
using sorv::PlayableNote;

namespace {

// Finds the first note of exactly this kind that matches, or end(). The type test must stay first,
// as it is what makes the cast in the second operand valid. Adding or erasing notes invalidates
// the result.
template <class Kind, class Match> auto FindNote(sorv::Array<std::shared_ptr<Note>>& notes, Match match)
{
    return std::find_if(notes.begin(), notes.end(),
                        [&](const std::shared_ptr<Note>& note)
                        { return typeid(*note) == typeid(Kind) && match(static_cast<const Kind&>(*note)); });
}

} // namespace

// Members are initialised in declaration order, so the song's default initialiser can already read
// the score, and buildPanels runs with every member in place.
Editor::Editor() : mainPanel(sorv::GUIAppearance{}), headerPanel(sorv::GUIAppearance{})
{
    buildPanels();
}

// Members go in reverse order: the simulator's path, the song and the
// chart, then the panels, then the lists.
Editor::~Editor() = default;

void Editor::relayout()
{
    LayOutChart(score, geometry, zoom, layout);
    modified = true;
}

void Editor::putNote(sorv::Array<std::shared_ptr<Note>>& notes, int32 tick, int32 lane, int32 type,
                     std::optional<int32> startLane)
{
    const auto found =
        FindNote<PlayableNote>(notes, [&](const PlayableNote& n) { return n.tick == tick && n.endLane == lane; });
    if (found != notes.end())
    {
        // With a start lane the click edits instead of removing: a click in lane 3 with start lane
        // 1 adds a note from 1 to 3, and repeating it leaves that note there. The type and channel
        // of an existing note stay as they are.
        if (startLane)
        {
            static_cast<PlayableNote&>(**found).startLane = *startLane;
        }
        else
        {
            notes.erase(found);
        }
        return;
    }
    // Appended regardless of tick; the next layout pass sorts the measure.
    notes.push_back(std::make_shared<PlayableNote>(tick, startLane.value_or(lane), lane, channel, type));
}

void Editor::putTempo(sorv::Array<std::shared_ptr<Note>>& notes, int32 tick, double bpm)
{
    const auto found = FindNote<ChangeTempo>(notes, [&](const ChangeTempo& t) { return t.tick == tick; });
    if (found != notes.end())
    {
        // The tempo argument plays no part in a removal, so it need not be usable then.
        notes.erase(found);
        return;
    }
    notes.push_back(std::make_shared<ChangeTempo>(tick, bpm));
}

ChartEdit Editor::editChart(const ChartClick& click, int32 clientHeight, double songSeconds,
                            const sorv::String& tempoText)
{
    if (!click.anyButton())
    {
        return ChartEdit::Nothing;
    }
    // With a client height of 768, a judgement line offset of 60 and a scroll of -160, a cursor at
    // 708 is on the judgement line and gives y = -160.
    const double y =
        PlaceChart(geometry, clientHeight, scrollY(songSeconds), ScrollRounding::Exact).chartY(click.cursor.y);
    const ChartColumn column = ColumnAt(click.cursor.x, geometry);
    if (column.kind == ChartColumn::Outside)
    {
        return ChartEdit::Nothing;
    }
    if (column.kind == ChartColumn::Measures)
    {
        const auto measure = MeasureAt(layout.spans, y);
        // The spans date from the last layout pass, so the index is also checked against the
        // score's present measures.
        if (!measure || *measure >= score.measures.size())
        {
            return ChartEdit::Nothing;
        }
        selectedMeasure = static_cast<int32>(*measure);
        return ChartEdit::SelectedMeasure;
    }
    ChartEdit result = ChartEdit::Nothing;
    const auto point = SnapToGrid(layout.spans, division(), geometry.pixelsPerBeat(zoom), y);
    // A grid line past the ticks a note can hold (a measure of millions of
    // beats) takes nothing.
    if (point && point->measure < score.measures.size() && point->tick <= std::numeric_limits<int32>::max())
    {
        auto& notes = score.measures[point->measure]->notes;
        const double length = score.measures[point->measure]->length;
        const auto tick = static_cast<int32>(point->tick);
        if (column.kind == ChartColumn::Lane)
        {
            // Uses the same test as putNote, so both agree on whether the click adds a note. Only
            // an addition has to fit the file; an existing note can be changed or removed on any
            // line.
            const bool occupied =
                FindNote<PlayableNote>(notes, [&](const PlayableNote& n)
                                       { return n.tick == tick && n.endLane == column.lane; }) != notes.end();
            // The file holds no note on some lines of the finest grids in
            // long measures: a click there takes nothing.
            if (!occupied && !sorv::FileHoldsNote(static_cast<int32>(point->measure), length,
                                                  std::make_shared<PlayableNote>(tick, column.lane, column.lane,
                                                                                 channel, NoteTypeOf(click))))
            {
                return ChartEdit::NoteOffLine;
            }
            putNote(notes, tick, column.lane, NoteTypeOf(click), click.startLane);
            result = ChartEdit::Toggled;
        }
        else
        {
            const double bpm = sorv::ParseDecimal(tempoText);
            const bool marked =
                FindNote<ChangeTempo>(notes, [&](const ChangeTempo& t) { return t.tick == tick; }) != notes.end();
            // Both checks apply only to a new mark, so an existing one can be removed whatever the
            // tempo text says. The position is checked first and decides the answer when both
            // would fail.
            if (!marked && !TempoMarkFits(tick, length))
            {
                return ChartEdit::TempoPastWholeNote;
            }
            if (!marked && !IsUsableTempo(bpm))
            {
                return ChartEdit::TempoRefused;
            }
            putTempo(notes, tick, bpm);
            result = ChartEdit::Toggled;
        }
    }
    // Must follow the toggle: it sorts the new note into place and rebuilds the lists, times and
    // links from the changed score.
    relayout();
    return result;
}

void Editor::markPlayedBefore(double songSeconds)
{
    for (const auto& note : layout.noteList)
    {
        // Assigned both ways, so seeking back clears the flag on later notes. A note exactly at
        // the new position counts as unplayed.
        note->played = note->time < songSeconds;
    }
}

void Editor::draw(const ChartArt& art, const ChartView& view) const
{
    DrawChart(*this, art, view);
}

} // namespace fumenta
