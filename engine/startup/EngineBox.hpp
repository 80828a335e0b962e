#pragma once

#include "engine/core/String.hpp"

namespace sorv {

// A message box with an OK button through the engine's message-box
// component; nothing without one.
void ShowEngineBox(const String& caption, const String& text);

} // namespace sorv
