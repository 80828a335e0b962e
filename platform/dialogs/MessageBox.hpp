#pragma once
// Modal message boxes on GTK 3 (MessageBoxStyle.hpp numbers their buttons
// and answers). UI thread only.

#include "platform/dialogs/MessageBoxStyle.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace sorv::platform::dialogs {

struct MessageBoxRequest
{
    std::string caption; // UTF-8
    std::string text;    // UTF-8, shown as it stands
    std::uint32_t style = MessageBoxStyle::OK;
};

// Shows the box and waits for the user. Returns at once with
// MessageBoxId::Failed when no display can be opened.
int ShowMessageBox(const MessageBoxRequest& request);

// Tests: every box is answered by the function instead of being shown (an
// empty function restores real boxes).
using ScriptedMessageBox = std::function<int(const MessageBoxRequest&)>;
void SetScriptedMessageBox(ScriptedMessageBox script);

} // namespace sorv::platform::dialogs
