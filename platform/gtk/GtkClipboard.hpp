#pragma once
// The clipboard through GTK: other programs' text, images and file lists.
// UI thread only.

#include "platform/gtk/GtkModule.hpp"

namespace sorv::platform::gtk {

// Opens the session; null without a display.
std::unique_ptr<SessionClipboard> OpenGtkClipboard(WhileWaiting whileWaiting);

} // namespace sorv::platform::gtk
