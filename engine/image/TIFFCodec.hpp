#pragma once

#include "engine/core/IReader.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// Stripped RGB or RGBA TIFF files of 8 bits per sample; RGB also with
// separate planes.
Image DecodeTIFF(IReader& reader);

} // namespace sorv
