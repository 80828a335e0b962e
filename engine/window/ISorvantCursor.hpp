#pragma once
// The cursor component: the cursor's shape over the window, the custom
// cursor the engine draws each frame, and moving the cursor.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/window/CursorSetting.hpp"

namespace sorv {

class ISorvantCursor : public ISorvantComponent
{
public:
    // UI thread: makes the system cursors ready; false without the hand.
    [[nodiscard]] virtual bool init() = 0;
    // Moves the cursor to the client point while the window has the focus.
    virtual void setPos(const Point& pos) = 0;
    virtual CursorSetting getStyle() const = 0;
    // Takes effect when the cursor next moves over the window.
    virtual void setStyle(const CursorSetting& setting) = 0;
    // UI thread, when the window system asks for the cursor over the
    // client area.
    virtual void applyStyle() = 0;
    // Each frame, after the GUI: draws the custom cursor.
    virtual void draw() = 0;
};

} // namespace sorv
