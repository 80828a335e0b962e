// The mouse tests of Rect and RectF, over the input hub's current frame.
#include "engine/core/Rect.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"

namespace sorv {

bool RectF::cursorInside() const
{
    return contains(Mouse::PosVec());
}

bool RectF::leftDownInside() const
{
    return MouseL.wentDown() && cursorInside();
}

bool RectF::leftUpInside() const
{
    return MouseL.wentUp() && cursorInside();
}

bool Rect::cursorInside() const
{
    return RectF(*this).cursorInside();
}

bool Rect::leftDownInside() const
{
    return MouseL.wentDown() && cursorInside();
}

bool Rect::leftHeldInside() const
{
    return MouseL.isHeld() && cursorInside();
}

bool Rect::leftUpInside() const
{
    return MouseL.wentUp() && cursorInside();
}

} // namespace sorv
