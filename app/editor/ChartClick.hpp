#pragma once
// A mouse click on the chart as the editor reads it from one frame's input:
// which button went down, the modifier and digit keys held, and the column
// under the cursor.

#include "app/editor/ChartGeometry.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/window/KeyboardState.hpp"
#include "engine/window/MouseState.hpp"

#include <optional>

namespace fumenta {

struct ChartClick
{
    // Window pixels.
    sorv::Vec2 cursor;
    // Went down in this frame.
    bool left = false;
    bool right = false;
    // Held.
    bool ctrl = false;
    bool shift = false;
    // From the digit keys 1 to 5 (lanes 0 to 4); none without one held.
    std::optional<int32> startLane;

    bool anyButton() const { return left || right; }
};

// The first of the digit keys 1, 2, 3, 4, 5 held, as lane 0 to 4.
std::optional<int32> StartLaneHeld(const sorv::KeyboardState& keyboard);

ChartClick ReadChartClick(const sorv::KeyboardState& keyboard, const sorv::MouseState& mouse);

// The note type a click places: left with Ctrl a slide; left with Shift a
// flick left; right with Shift a flick right; left alone a tap; right
// without Shift a long note; a tap when no button went down. Tested in this
// order, so left wins when both went down.
int32 NoteTypeOf(const ChartClick& click);

// What lies under a chart x: the measure column left of the lanes, a lane,
// the tempo column, or nothing (left of the window or right of the tempo
// column). Columns are half-open: lane 0 is 90 <= x < 160.
struct ChartColumn
{
    enum Kind
    {
        Outside,
        Measures,
        Lane,
        Tempo,
    };
    Kind kind = Outside;
    int32 lane = 0;

    friend bool operator==(const ChartColumn&, const ChartColumn&) = default;
};

ChartColumn ColumnAt(double x, const ChartGeometry& geometry);

} // namespace fumenta
