/*
 * Moves a GUI with the cursor and clamps it into the window, using one frame's mouse state and the
 * offset kept in the GUIData between frames.
 */
#include "engine/gui/GUIDrag.hpp"

#include "engine/gui/GUILayout.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"
#include "engine/window/Window.hpp"

#include <algorithm>

namespace sorv {

DragInput DragInput::Current()
{
    return {MouseL.wentDown(), MouseL.wentUp(), Mouse::Pos(), Window::Size()};
}

void DragAndClamp(GUIData& gui, const DragInput& input)
{
    if (input.leftWentUp)
    {
        gui.dragOffset.reset();
    }
    if (gui.dragOffset.hasValue())
    {
        const Point offset = gui.dragOffset.value();
        gui.position = {input.cursor.x - offset.x, input.cursor.y - offset.y};
    }
    const int32 title = TitleHeight(gui);
    Rect r = GUIRect(gui);
    // The outer max wins when the GUI is wider than the window, leaving it at 0; otherwise a GUI
    // 300 wide in a window of 800 stops at x = 500.
    gui.position.x = std::max(std::min(gui.position.x, input.window.x - r.w), 0);
    gui.position.y = std::max(std::min(gui.position.y, input.window.y - title), 0);

    // Read again, since the clamp may have moved the GUI.
    r = GUIRect(gui);
    if (input.leftWentDown && Rect(r.x, r.y, r.w, title).contains(input.cursor))
    {
        gui.dragOffset = Point{input.cursor.x - r.x, input.cursor.y - r.y};
    }
}

} // namespace sorv
