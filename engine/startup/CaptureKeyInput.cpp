/*
 * Turns a PrintScreen press into at most one capture request, handing over the window's size only
 * with Control held.
 */
#include "engine/startup/CaptureKeyInput.hpp"

#include "engine/window/KeyCodes.hpp"
#include "engine/window/Window.hpp"

namespace sorv {

CaptureKeys CaptureKeysWentDown()
{
    if (!KeyPrintScreen.wentDown())
    {
        return {};
    }
    if (!KeyControl.isHeld())
    {
        return {true, false, {0, 0}};
    }
    return {false, true, Window::Size()};
}

} // namespace sorv
