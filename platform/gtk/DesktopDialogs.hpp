#pragma once
// The desktop's message boxes and dialogs: GTK 3's, in the GTK module
// (platform/gtk/GtkModule.hpp), which the first request opens. Without the
// module every request fails at once, as without a display. UI thread only.
// It lives beside the module's link, above the dialog interfaces it serves.

#include "platform/dialogs/DialogBackend.hpp"
#include "platform/gtk/GtkModuleLink.hpp"

#include <memory>

namespace sorv::platform::dialogs {

// The process's one desktop dialog backend.
DialogBackend& DesktopDialogs();

// The dialogs of the module behind that link, which must outlive them.
[[nodiscard]] std::unique_ptr<DialogBackend> CreateModuleDialogs(gtk::GtkModuleLink& module);

} // namespace sorv::platform::dialogs
