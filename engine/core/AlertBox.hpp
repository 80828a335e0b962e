#pragma once
// A box with a caption and a text shown to the user. The engine's boxes are
// the message-box component, which lives above the subsystems that raise
// them, so the hub hands this in.

#include "engine/core/String.hpp"

#include <functional>

namespace sorv {

using AlertBox = std::function<void(const String& caption, const String& text)>;

} // namespace sorv
