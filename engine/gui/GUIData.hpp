#pragma once
// The state of one GUI, shared by the component's handle table.

#include "engine/core/Optional.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/gui/GUIAppearance.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>
#include <vector>

namespace sorv {

struct WidgetEntry
{
    // May be empty; the key of the lookup by name.
    String name;
    // The widget's top-left corner from the content origin, set by the layout.
    Point offset;
    std::shared_ptr<IWidget> widget;
};

struct GUIData
{
    GUIAppearance appearance;
    // In the order of adding; never shrinks.
    std::vector<WidgetEntry> widgets;
    String title;
    // While the title bar is dragged: the cursor minus the GUI position at the press.
    Optional<Point> dragOffset;
    Point position;
    // Where the next widget goes, from the content origin.
    Point rowCursor;
    Size contentSize;
};

} // namespace sorv
