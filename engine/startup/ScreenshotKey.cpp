/*
 * Reads the key states afresh per call; Control held suppresses the press.
 */
#include "engine/startup/ScreenshotKey.hpp"

#include "engine/window/KeyCodes.hpp"

namespace sorv {

bool PrintScreenWentDown()
{
    return KeyPrintScreen.wentDown() && !KeyControl.isHeld();
}

} // namespace sorv
