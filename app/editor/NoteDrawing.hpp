#pragma once
// How one note or tempo mark looks, drawn at its place on the chart plane
// (under the chart transform). The sprite sheet and the font come in as
// arguments.

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"
#include "engine/core/Rect.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/text/Font.hpp"

#include <optional>

namespace fumenta {

// The note type's region of the "notes" sheet: tap (0, 0, 48, 48), long
// (48, 0, 48, 48), slide (96, 0, 48, 48), flick left (0, 48, 60, 48), flick
// right (60, 48, 60, 48); none for another type.
std::optional<sorv::Rect> NoteSpriteRegion(sorv::int32 type);

// The sprite of its type centred on its place, untinted.
void DrawNote(const sorv::PlayableNote& note, const sorv::Texture& sheet);
// Its start lane + 1 in black on its place, its channel in red 25 pixels
// up and left of it.
void DrawNoteInfo(const sorv::PlayableNote& note, const sorv::Font& font);
// A 30-pixel line to its `next`, when it has one.
void DrawLink(const sorv::PlayableNote& note);
// Its tempo as text ("120", "150.5") on its place.
void DrawTempo(const sorv::ChangeTempo& tempo, const sorv::Font& font);

} // namespace fumenta
