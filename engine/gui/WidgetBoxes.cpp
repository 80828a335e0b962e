/*
 * Places a widget's nested boxes from its position, content size and appearance, so that layout,
 * drawing and hit tests can share one geometry.
 */
#include "engine/gui/WidgetBoxes.hpp"

#include "engine/gui/GUIDrawList.hpp"

#include <algorithm>

namespace sorv {

namespace {

BoxEdges Clamped(const BoxEdges& e)
{
    return {std::max(0, e.top), std::max(0, e.right), std::max(0, e.bottom), std::max(0, e.left)};
}

} // namespace

WidgetBoxes BoxesOf(const WidgetAppearance& appearance, const Point& p, const Size& c)
{
    const BoxEdges pad = Clamped(appearance.padding);
    const BoxEdges& m = appearance.margin;
    WidgetBoxes boxes;
    // For position 0, 0, margins of 5, paddings of 2 and a content of 100 by 20: the content box
    // starts at 7, 7, the padding box at 5, 5 with 104 by 24, and the margin box at 0, 0 with 114
    // by 34.
    boxes.content = {p.x + pad.left + m.left, p.y + pad.top + m.top, c.x, c.y};
    boxes.padding = {p.x + m.left, p.y + m.top, c.x + pad.left + pad.right, c.y + pad.top + pad.bottom};
    boxes.margin = {p.x, p.y, boxes.padding.w + m.left + m.right, boxes.padding.h + m.top + m.bottom};
    return boxes;
}

Size MarginSize(const WidgetAppearance& appearance, const Size& content)
{
    // The size does not depend on the position, so the default one will do.
    const Rect margin = BoxesOf(appearance, {}, content).margin;
    return {margin.w, margin.h};
}

void RecordDebugBoxes(GUIDrawList& list, const WidgetBoxes& boxes)
{
    list.rectOutline(boxes.margin, 1.0, 0.0, Color(255, 0, 0, 255));
    list.rectOutline(boxes.padding, 1.0, 0.0, Color(0, 127, 0, 255));
    list.rectOutline(boxes.content, 1.0, 0.0, Color(0, 0, 127, 255));
}

} // namespace sorv
