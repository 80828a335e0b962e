/*
 * Places widgets in rows and derives the GUI's rectangles from the result. LayOutEntry() advances
 * rowCursor and grows contentSize, which the geometry functions only read, so their answers
 * reflect the last layout. Offsets are relative to the content origin, which lets a GUI move
 * without a new layout.
 */
#include "engine/gui/GUILayout.hpp"

#include <algorithm>

namespace sorv {

int32 TitleHeight(const GUIData& gui)
{
    return gui.appearance.hasTitle ? static_cast<int32>(gui.appearance.font.height() * 1.3) : 0;
}

Rect GUIRect(const GUIData& gui)
{
    if (gui.widgets.empty())
    {
        return {};
    }
    const GUIAppearance& a = gui.appearance;
    const int32 w = a.width.hasValue() ? a.width.value() : gui.contentSize.x + a.padding.left + a.padding.right;
    const int32 h = gui.contentSize.y + a.padding.top + a.padding.bottom + TitleHeight(gui);
    return {gui.position.x, gui.position.y, w, h};
}

Size WidgetArea(const GUIData& gui)
{
    if (gui.widgets.empty())
    {
        return {};
    }
    const GUIAppearance& a = gui.appearance;
    // Only positive padding narrows the area: a width of 200 with paddings 10 and -5 leaves 190.
    const int32 w = a.width.hasValue() ? a.width.value() - std::max(0, a.padding.right) - std::max(0, a.padding.left)
                                       : gui.contentSize.x;
    return {w, gui.contentSize.y};
}

Point ContentOrigin(const GUIData& gui)
{
    const GUIAppearance& a = gui.appearance;
    return {gui.position.x + a.padding.left, gui.position.y + TitleHeight(gui) + a.padding.top};
}

WidgetContext ContextOf(const GUIData& gui, const WidgetEntry& entry)
{
    const Point origin = ContentOrigin(gui);
    WidgetContext context;
    context.position = {origin.x + entry.offset.x, origin.y + entry.offset.y};
    context.area = WidgetArea(gui);
    context.debugBoxes = gui.appearance.debugBoxes;
    context.enabled = gui.appearance.enabled;
    return context;
}

void LayOutEntry(GUIData& gui, WidgetEntry& entry)
{
    const IWidget& widget = *entry.widget;
    if (widget.startsRow())
    {
        // contentSize.y is the bottom of the rows so far. After an ended row the cursor is already
        // there, so no empty row arises.
        gui.rowCursor = {0, gui.contentSize.y};
    }
    entry.offset = gui.rowCursor;
    const Size s = widget.size();
    // Widgets of 50 x 20 and 30 x 40 in one row get the x offsets 0 and 50 and a content of 80 x
    // 40; the next row starts at y = 40.
    gui.contentSize.x = std::max(gui.contentSize.x, gui.rowCursor.x + s.x);
    gui.rowCursor.x += s.x;
    gui.contentSize.y = std::max(gui.contentSize.y, gui.rowCursor.y + s.y);
    if (widget.endsRow())
    {
        gui.rowCursor = {0, gui.contentSize.y};
    }
}

void LayOutAll(GUIData& gui)
{
    gui.rowCursor = {};
    gui.contentSize = {};
    for (WidgetEntry& entry : gui.widgets)
    {
        LayOutEntry(gui, entry);
    }
}

} // namespace sorv
