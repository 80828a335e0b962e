/*
 * Reads the clipboard's text through the engine's component, or gives an empty string without one.
 */
#include "engine/window/Clipboard.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantClipboard.hpp"

namespace sorv::Clipboard {

String GetText()
{
    ISorvantClipboard* clipboard = SorvantEngine::GetClipboard();
    return clipboard ? clipboard->getText() : String();
}

} // namespace sorv::Clipboard
