#pragma once
// Dragging a GUI by its title bar, and keeping a movable titled GUI inside
// the window: its whole width horizontally, its title bar vertically.

#include "engine/core/Point.hpp"
#include "engine/core/Size.hpp"
#include "engine/gui/GUIData.hpp"

namespace sorv {

// What the drag reads of one frame.
struct DragInput
{
    bool leftWentDown = false;
    bool leftWentUp = false;
    Point cursor;
    Size window;

    // The input hub's frame and the window's client size.
    static DragInput Current();
};

// A release ends the drag before any move of its frame; a press in the
// title bar only records the offset, so the GUI follows from the next
// frame on. Only for a GUI that is movable and has a title.
void DragAndClamp(GUIData& gui, const DragInput& input);

} // namespace sorv
