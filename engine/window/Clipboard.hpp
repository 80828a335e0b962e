#pragma once
// The clipboard's public function.

#include "engine/core/String.hpp"

namespace sorv::Clipboard {

// The clipboard's text; empty when it holds none.
String GetText();

} // namespace sorv::Clipboard
