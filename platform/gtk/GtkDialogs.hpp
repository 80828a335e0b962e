#pragma once
// The desktop's message boxes and dialogs, on GTK 3. UI thread only.

#include "platform/dialogs/DialogBackend.hpp"

namespace sorv::platform::gtk {

// The session's one dialog backend; each request opens the session first
// and fails at once without a display.
dialogs::DialogBackend& GtkDialogs();

} // namespace sorv::platform::gtk
