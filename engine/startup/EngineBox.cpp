/*
 * Passes the box to the message-box component and ignores its answer, so callers cannot tell
 * whether anything was shown.
 */
#include "engine/startup/EngineBox.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "platform/dialogs/MessageBoxStyle.hpp"

namespace sorv {

void ShowEngineBox(const String& caption, const String& text)
{
    if (ISorvantMessageBox* box = SorvantEngine::GetMessageBox())
    {
        box->show(caption, text, platform::dialogs::MessageBoxStyle::OK);
    }
}

} // namespace sorv
