#pragma once
// Cuts of a UTF-16 text that keep its surrogate pairs whole: what the text
// field keeps must never end on a lone high surrogate, which no UTF-8
// writer downstream could encode.

#include "engine/core/String.hpp"

namespace sorv::TextUnits {

// The first `count` units, one less when that would end on a high surrogate.
String FirstUnits(const String& text, std::size_t count);
// The text without its last character: both units of a final pair.
void RemoveLastCharacter(String& text);

} // namespace sorv::TextUnits
