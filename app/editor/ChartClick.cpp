/*
 * Turns one frame's input into a ChartClick, the click into a note type, and a chart x into a
 * column. A button counts only in the frame where it goes down, while modifiers and digits count
 * for as long as they are held. Mouse buttons are looked up in the same code table as the keys.
 */
#include "app/editor/ChartClick.hpp"

#include "app/chart/NoteType.hpp"
#include "engine/window/KeyCodes.hpp"

#include <cmath>

namespace fumenta {

namespace {

bool Held(const sorv::KeyboardState& keyboard, sorv::uint8 code)
{
    return keyboard.now[code] != 0;
}

bool WentDown(const sorv::KeyboardState& keyboard, sorv::uint8 code)
{
    return keyboard.now[code] != 0 && keyboard.previous[code] == 0;
}

} // namespace

std::optional<int32> StartLaneHeld(const sorv::KeyboardState& keyboard)
{
    const sorv::Key digits[] = {sorv::Key1, sorv::Key2, sorv::Key3, sorv::Key4, sorv::Key5};
    // The lowest digit wins: with 2 and 4 held, the result is lane 1.
    for (int32 lane = 0; lane < 5; ++lane)
    {
        if (Held(keyboard, digits[lane].code))
        {
            return lane;
        }
    }
    return std::nullopt;
}

ChartClick ReadChartClick(const sorv::KeyboardState& keyboard, const sorv::MouseState& mouse)
{
    ChartClick click;
    click.cursor = mouse.posF;
    click.left = WentDown(keyboard, sorv::MouseL.code);
    click.right = WentDown(keyboard, sorv::MouseR.code);
    click.ctrl = Held(keyboard, sorv::KeyControl.code);
    click.shift = Held(keyboard, sorv::KeyShift.code);
    click.startLane = StartLaneHeld(keyboard);
    return click;
}

int32 NoteTypeOf(const ChartClick& click)
{
    using namespace sorv::NoteType;
    // Ctrl is tested before Shift, so left with both held is a slide.
    if (click.left && click.ctrl)
    {
        return Slide;
    }
    if (click.left && click.shift)
    {
        return FlickLeft;
    }
    if (click.right && click.shift)
    {
        return FlickRight;
    }
    if (click.left)
    {
        return Tap;
    }
    // Ctrl does not matter for the right button.
    if (click.right)
    {
        return Long;
    }
    return Tap;
}

ChartColumn ColumnAt(double x, const ChartGeometry& geometry)
{
    const double left = geometry.leftEdge();
    // The negated test also sends NaN outside, since no comparison with NaN holds; the cast below
    // must not see one.
    if (!(x >= 0.0) || x >= geometry.rightEdge())
    {
        return {};
    }
    if (x < left)
    {
        return {ChartColumn::Measures, 0};
    }
    // Not negative here, as x is at least left. With left at 90 and lanes 70 wide, x = 230 gives
    // lane 2.
    const auto column = static_cast<int32>(std::floor((x - left) / geometry.laneWidth));
    if (column >= geometry.laneCount)
    {
        return {ChartColumn::Tempo, 0};
    }
    return {ChartColumn::Lane, column};
}

} // namespace fumenta
