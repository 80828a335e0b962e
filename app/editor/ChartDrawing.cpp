/*
 * Draws the chart for one frame, from the editor's layout and the song time. DrawChart places the
 * chart, works out which stretch of chart y is visible, and passes that window to the helpers.
 * Lane lines and the judge line are drawn in window coordinates, everything that scrolls under the
 * chart transform. With culling on, the helpers find their items by binary search, which relies on
 * the layout's lists being in y order; with it off, they go through everything. Later drawing
 * covers earlier, so the order of calls matters.
 */
#include "app/editor/ChartDrawing.hpp"

#include "app/editor/ChartPlacement.hpp"
#include "app/editor/Editor.hpp"
#include "app/editor/NoteDrawing.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Mat3x2.hpp"
#include "engine/graphics/renderer2d/Renderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/Line.hpp"
#include "engine/graphics/renderer2d/shapes/Triangle.hpp"

#include <algorithm>
#include <cmath>

namespace fumenta {

using sorv::Color;
using sorv::Line;

namespace {

const Color White(255, 255, 255, 255);
const Color TempoColumnGrey(50, 50, 50, 255);
const Color MeasureGreen(0, 128, 0, 255);
const Color GridGrey(128, 128, 128, 255);
const Color Red(255, 0, 0, 255);

// Reach of what is drawn around its place: half a flick sprite (30), a
// link's half width and square end (15 each), a note's channel 25 pixels up
// plus half a text line (16).
constexpr double Margin = 64.0;

// The chart y range [top, bottom] that is drawn.
struct Window
{
    // The smaller number of the two, as y falls while the chart advances.
    double top;
    double bottom;

    bool holds(double y) const { return y >= top && y <= bottom; }
};

// The range [first, last) of items in y order (falling) whose y lies in
// the window.
template <class Items> std::pair<std::size_t, std::size_t> InWindow(const Items& items, const Window& window)
{
    // For y values 500, 300, 100 and a window of 200 to 400, the first search skips 500 and the
    // second stops at 100, giving [1, 2).
    const auto first =
        std::partition_point(items.begin(), items.end(), [&](const auto& item) { return item->pos.y > window.bottom; });
    const auto last =
        std::partition_point(first, items.end(), [&](const auto& item) { return item->pos.y >= window.top; });
    return {static_cast<std::size_t>(first - items.begin()), static_cast<std::size_t>(last - items.begin())};
}

double Truncated(double y)
{
    // Rounds toward zero, so -12.7 becomes -12.
    return std::trunc(y);
}

void DrawGrid(const Editor& editor, const Line& gridLine, const Window& window, bool cull, std::size_t first,
              std::size_t last)
{
    const double pixelsPerBeat = editor.geometry.pixelsPerBeat(editor.zoom);
    for (std::size_t k = first; k < last; ++k)
    {
        const MeasureGrid grid = GridOf(editor.layout.spans[k], editor.division(), pixelsPerBeat);
        // The measure's own line is drawn here, which is why the loop over the inner lines starts
        // at 1.
        if (!cull || window.holds(grid.bottomY))
        {
            gridLine.offsetBy(0, Truncated(grid.bottomY)).draw(MeasureGreen);
        }
        // Only the lines inside the window: a measure may hold billions.
        int64 from = 1;
        int64 to = grid.lineCount - 1;
        if (cull && grid.step > 0.0)
        {
            // Solves y = bottomY - j * step for j at both window edges. With bottomY 1000, step 10
            // and a window of 900 to 960, low is 4 and high is 10.
            const double low = std::ceil((grid.bottomY - window.bottom) / grid.step);
            const double high = std::floor((grid.bottomY - window.top) / grid.step);
            // Clamping comes before the cast because converting a double outside the int64 range
            // is undefined. The limits to + 1 and -1 let the range come out empty when no line is
            // visible. std::clamp needs ordered limits, so lineCount must not be negative.
            from = std::max<int64>(from, static_cast<int64>(std::clamp(low, 0.0, static_cast<double>(to + 1))));
            to = std::min<int64>(to, static_cast<int64>(std::clamp(high, -1.0, static_cast<double>(to))));
        }
        for (int64 j = from; j <= to; ++j)
        {
            const double y = grid.lineY(j);
            // Catches a line that rounding let in at an edge, and is the only filter when step is
            // not positive.
            if (cull && !window.holds(y))
            {
                continue;
            }
            gridLine.offsetBy(0, Truncated(y)).draw(j % grid.linesPerBeat == 0 ? White : GridGrey);
        }
    }
}

void DrawMeasureLabels(const Editor& editor, const sorv::Font& font, const Window& window, bool cull, std::size_t first,
                       std::size_t last)
{
    const ChartGeometry& geometry = editor.geometry;
    for (std::size_t k = first; k < last; ++k)
    {
        const double y = editor.layout.spans[k].bottomY;
        if (cull && !window.holds(y))
        {
            continue;
        }
        font.bindText(sorv::Pad(static_cast<int32>(k), {3, u'0'})).drawCentered(geometry.leftEdge() - 35, y, White);
        // k counts the layout's spans, so it is checked against the score before indexing. A
        // measure that inherits its length has no rhythm and gets no label.
        if (k < editor.score.measures.size())
        {
            if (const auto& rhythm = editor.score.measures[k]->rhythm)
            {
                font.bindText(rhythm->toString()).drawCentered(geometry.rightEdge() + 40, y, White);
            }
        }
    }
}

void DrawNotes(const Editor& editor, const ChartArt& art, const ChartView& view, const Window& window)
{
    const auto& notes = editor.layout.noteList;
    std::size_t first = 0;
    std::size_t last = notes.size();
    // Links from notes below the window that reach into it: among the notes
    // from the first whose links reach that far.
    std::size_t crossingFrom = 0;
    if (view.cull)
    {
        std::tie(first, last) = InWindow(notes, window);
        const auto& reach = editor.layout.linkReach;
        // Needs linkReach to hold its values beyond the window's bottom first. If first is 40 and
        // the search stops at 37, only notes 37 to 39 are tested for a crossing link.
        crossingFrom = static_cast<std::size_t>(std::partition_point(reach.begin(),
                                                                     reach.begin() + static_cast<std::ptrdiff_t>(first),
                                                                     [&](sorv::int32 y) { return y > window.bottom; }) -
                                                reach.begin());
        for (std::size_t i = crossingFrom; i < first; ++i)
        {
            // The next note may even lie above the window; its link then crosses the whole view
            // and is still drawn.
            if (notes[i]->next && notes[i]->next->pos.y <= window.bottom)
            {
                DrawLink(*notes[i]);
            }
        }
    }
    // Links, notes and info go in separate passes, so that no link covers a note and no note
    // covers another's info.
    for (std::size_t i = first; i < last; ++i)
    {
        DrawLink(*notes[i]);
    }
    for (std::size_t i = first; i < last; ++i)
    {
        DrawNote(*notes[i], art.notes);
    }
    if (view.showInfo)
    {
        for (std::size_t i = first; i < last; ++i)
        {
            DrawNoteInfo(*notes[i], art.font);
        }
    }
}

void DrawTempos(const Editor& editor, const ChartArt& art, const ChartView& view, const Window& window)
{
    const auto& tempos = editor.layout.tempoList;
    // Tempo changes have no links, so the window alone decides which are drawn.
    const auto [first, last] =
        view.cull ? InWindow(tempos, window) : std::pair<std::size_t, std::size_t>{0, tempos.size()};
    for (std::size_t i = first; i < last; ++i)
    {
        DrawTempo(*tempos[i], art.font);
    }
}

} // namespace

void DrawChart(const Editor& editor, const ChartArt& art, const ChartView& view)
{
    if (!editor.editingEnabled)
    {
        return;
    }
    const ChartGeometry& geometry = editor.geometry;
    const double height = view.client.y;
    const ChartPlacement placement =
        PlaceChart(geometry, height, editor.scrollY(view.songSeconds), ScrollRounding::Truncated);
    const double judgeY = placement.judgeY();
    const sorv::Mat3x2 chart = sorv::Mat3x2::Identity().translated(0, placement.chartToWindow());
    // The scroll value is the chart y at the judge line. With scroll -2000, judgeY 600 and
    // judgeLineOffset 100, the window runs from -2664 to -1836.
    const Window window{placement.scroll - judgeY - Margin, placement.scroll + placement.judgeLineOffset + Margin};

    // Offset by a truncated y, the line keeps its half-pixel place: -12.7 is drawn at -12.5.
    const Line gridLine(geometry.leftEdge(), -0.5, geometry.rightEdge(), -0.5);
    const Line laneLine(-0.5, 0, -0.5, height);

    sorv::Renderer2D::SetTransform(sorv::Mat3x2::Identity());
    for (int32 lane = 0; lane < geometry.laneCount; ++lane)
    {
        laneLine.offsetBy(geometry.laneCentre(lane), 0).draw(White);
    }
    laneLine.offsetBy(geometry.tempoCentre(), 0).draw(TempoColumnGrey);

    const auto& spans = editor.layout.spans;
    // One range serves both the grid and the labels.
    const MeasureRange measures =
        view.cull ? MeasuresMeeting(spans, window.top, window.bottom) : MeasureRange{0, spans.size()};
    sorv::Renderer2D::SetTransform(chart);
    DrawGrid(editor, gridLine, window, view.cull, measures.first, measures.last);

    // The judge line does not scroll, so the chart transform is dropped for it and set again
    // below. Drawn at this point, it covers the grid but lies under the notes.
    sorv::Renderer2D::SetTransform(sorv::Mat3x2::Identity());
    gridLine.offsetBy(0, judgeY).draw(Red);

    sorv::Renderer2D::SetTransform(chart);
    DrawMeasureLabels(editor, art.font, window, view.cull, measures.first, measures.last);
    DrawNotes(editor, art, view, window);
    DrawTempos(editor, art, view, window);
    // A negative selection, or one past the last span, draws no marker.
    if (editor.selectedMeasure >= 0 && static_cast<std::size_t>(editor.selectedMeasure) < spans.size())
    {
        sorv::Triangle(geometry.leftEdge() - 75, spans[static_cast<std::size_t>(editor.selectedMeasure)].bottomY, 15.0,
                       90 * 3.141592 / 180)
            .draw(Red);
    }
}

} // namespace fumenta
