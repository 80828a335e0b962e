#pragma once
// The desktop's message boxes and dialogs, on GTK 3. UI thread only.

#include "platform/dialogs/DialogBackend.hpp"

namespace sorv::platform::dialogs {

// The process's one GTK dialog backend.
DialogBackend& DesktopDialogs();

} // namespace sorv::platform::dialogs
