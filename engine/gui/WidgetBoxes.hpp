#pragma once
// The box model of the engine widgets: a content box inside the paddings
// (negative ones count as 0), inside the margins (taken as they are).

#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/gui/WidgetAppearance.hpp"

namespace sorv {

class GUIDrawList;

struct WidgetBoxes
{
    Rect content;
    Rect padding;
    Rect margin;
};

WidgetBoxes BoxesOf(const WidgetAppearance& appearance, const Point& position, const Size& content);
// The margin box's size for a content size.
Size MarginSize(const WidgetAppearance& appearance, const Size& content);
// The margin, padding and content boxes outlined 1 pixel inside, in that
// order (red, green, navy).
void RecordDebugBoxes(GUIDrawList& list, const WidgetBoxes& boxes);

} // namespace sorv
