#pragma once

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// Stripped RGB or RGBA TIFF files of 8 bits per sample; RGB also with
// separate planes.
Image DecodeTIFF(IReader& reader);

// RGBA, 8 bits a sample, unassociated alpha, LZW; false for an empty image
// or when the writer fails.
bool EncodeTIFF(const Image& image, IWriter& writer);

} // namespace sorv
