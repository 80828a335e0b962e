#pragma once
// Portable pixmaps: plain-text "P3" and binary "P6" reading with a maximum
// value of 1..255; "P3" writing.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/graphics/image/Image.hpp"

namespace sorv {

Image DecodePPM(IReader& reader);
bool EncodePPM(const Image& image, IWriter& writer);

} // namespace sorv
