/*
 * Reads the cursor and wheel through State(), which falls back to a default MouseState when the
 * engine has no input component, so the getters need no check. SetTransform does nothing in that
 * case.
 */
#include "engine/window/Mouse.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantInput.hpp"

namespace sorv::Mouse {

namespace {

const MouseState& State()
{
    // Static because State returns a reference, which must outlive the call.
    static const MouseState none;
    const ISorvantInput* input = SorvantEngine::GetInput();
    return input ? input->getMouse() : none;
}

} // namespace

Point Pos()
{
    return State().pos;
}

Vec2 PosVec()
{
    return State().posF;
}

Point Delta()
{
    const MouseState& mouse = State();
    return {mouse.pos.x - mouse.previousPos.x, mouse.pos.y - mouse.previousPos.y};
}

int32 Wheel()
{
    return State().wheel;
}

bool InClientArea()
{
    return State().cursorInClient;
}

MouseState GetTransform()
{
    return State();
}

void SetTransform(const Mat3x2& m)
{
    if (ISorvantInput* input = SorvantEngine::GetInput())
    {
        input->setTransform(m);
    }
}

} // namespace sorv::Mouse
