#pragma once
// The desktop's clipboard: our text through SDL (its video must be started,
// as the window does); other programs' text, images and file lists through
// GTK, in the GTK module (platform/gtk/GtkModule.hpp), which opens on first
// use. Without the module the clipboard holds text only, as without GTK.
// UI thread only. It lives beside the module's link, above the clipboard
// interface it serves.

#include "platform/gtk/GtkModuleLink.hpp"
#include "platform/window/ClipboardBackend.hpp"

#include <memory>

namespace sorv::platform::window {

[[nodiscard]] std::unique_ptr<ClipboardBackend> CreateDesktopClipboard();

// The clipboard on the module behind that link, which must outlive it.
[[nodiscard]] std::unique_ptr<ClipboardBackend> CreateModuleClipboard(gtk::GtkModuleLink& module);

} // namespace sorv::platform::window
