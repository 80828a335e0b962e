#pragma once
// What a GUI hands to each widget's update and draw.

#include "engine/core/Point.hpp"
#include "engine/core/Size.hpp"

namespace sorv {

class GUIDrawList;

struct WidgetContext
{
    // The top-left corner of the widget's margin box in window pixels.
    Point position;
    // The GUI's widget area: its width and the content height.
    Size area;
    bool debugBoxes = false;
    bool enabled = true;
    // Where the draw puts what it draws; set by the GUI for every draw.
    GUIDrawList* drawList = nullptr;
};

} // namespace sorv
