#pragma once
// The text of every boolean setting: trimmed and ASCII-lower-cased, only
// "true" and "false" are values.

#include "engine/core/String.hpp"

#include <optional>

namespace sorv {

std::optional<bool> ParseBool(const String& text);

} // namespace sorv
