#pragma once
// Drawing the chart: lanes, measure grid, judgement line, measure numbers
// and rhythms, note links, notes, note details, tempo marks and the marker
// of the selected measure, through the 2D renderer. The grid is the one
// mouse placement snaps to (MeasureGrid.hpp).
//
// Per-frame work follows the screen, not the chart: what lies wholly
// outside the window (with a margin for sprites, link ends and labels) is
// not submitted, links that cross the window are; what is submitted is the
// same as drawing everything would submit there. The overlay line with
// the note count is Editor::draw's.

#include "engine/core/Size.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/text/Font.hpp"

namespace fumenta {

class Editor;

// What the chart is drawn with: the "notes" sprite sheet and the "editor"
// font (size 16).
struct ChartArt
{
    sorv::Texture notes;
    sorv::Font font;
};

struct ChartView
{
    // The window's client size.
    sorv::Size client{1024, 768};
    // The song position the chart scrolls to.
    double songSeconds = 0.0;
    // The tool panel's "show-info" switch: note details on.
    bool showInfo = false;
    // False draws everything, inside the window or not.
    bool cull = true;
};

// Nothing while editing is disabled. The chart transform (the chart plane
// moved so that the scroll offset lies on the judgement line) stays in
// force afterwards.
void DrawChart(const Editor& editor, const ChartArt& art, const ChartView& view);

} // namespace fumenta
