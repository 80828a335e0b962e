#pragma once
// The geometry of one GUI: widgets in rows, the GUI rectangle, the title
// bar's height, the widget area, and each widget's context. Computed on
// demand from the GUIData; nothing here is cached between frames.

#include "engine/core/Rect.hpp"
#include "engine/gui/GUIData.hpp"
#include "engine/gui/WidgetContext.hpp"

namespace sorv {

// 1.3 font heights with a title bar, else 0.
int32 TitleHeight(const GUIData& gui);
// (0, 0, 0, 0) without widgets, whatever the position.
Rect GUIRect(const GUIData& gui);
Size WidgetArea(const GUIData& gui);
Point ContentOrigin(const GUIData& gui);
WidgetContext ContextOf(const GUIData& gui, const WidgetEntry& entry);

// The row rule for one entry, continuing from the GUI's row cursor.
void LayOutEntry(GUIData& gui, WidgetEntry& entry);
// Every entry anew from (0, 0): size changes count from the next update.
void LayOutAll(GUIData& gui);

} // namespace sorv
