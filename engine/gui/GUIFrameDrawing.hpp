#pragma once
// The frame parts of one GUI, recorded in drawing order: drop shadow,
// background colour, background texture, frame line and title bar.

#include "engine/core/Optional.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/gui/GUIData.hpp"

namespace sorv {

class GUIDrawList;

// The part of the texture that covers a w x h GUI in the mode (absent acts
// as 6); none for a mode outside 0..6.
Optional<TextureSlice> BackgroundSlice(const Texture& texture, const Optional<int32>& mode, int32 w, int32 h);
// The title as it fits in the bar: whole, or cut before "...", or "..." alone.
String ShortenedTitle(const Font& font, const String& title, int32 w, int32 titleHeight);

void RecordFrame(GUIDrawList& list, const GUIData& gui);

} // namespace sorv
