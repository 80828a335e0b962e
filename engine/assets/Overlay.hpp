#pragma once
// Printing to the overlay drawn over the window (application thread).

#include "engine/core/String.hpp"

namespace sorv {

// Empties the overlay's printed lines.
void OverlayClear();
// Prints the text, then ends the line.
void OverlayPrintLine(const String& text);

} // namespace sorv
