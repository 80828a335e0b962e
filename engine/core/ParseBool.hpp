#pragma once
// The text of every boolean setting: trimmed and ASCII-lower-cased, only
// "true" and "false" are values.

#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"

namespace sorv {

Optional<bool> ParseBool(const String& text);

} // namespace sorv
