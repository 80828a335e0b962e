#pragma once
// The desktop's clipboard: our text through SDL (its video must be started,
// as the window does); other programs' text, images and file lists through
// GTK, which opens on first use. UI thread only.

#include "platform/window/ClipboardBackend.hpp"

#include <memory>

namespace sorv::platform::window {

[[nodiscard]] std::unique_ptr<ClipboardBackend> CreateDesktopClipboard();

} // namespace sorv::platform::window
