#pragma once
// The choice of codec for a picture: decoding from a reader by format or by
// content, and (with the file functions) loading and saving.

#include "engine/core/IReader.hpp"
#include "engine/graphics/image/Image.hpp"
#include "engine/graphics/image/ImageFormat.hpp"

namespace sorv {

// Unspecified detects the format from the content (so TGA, which has no
// signature, is not found). An unopened reader, an unrecognised format or a
// failed decode gives an empty image.
Image DecodeImage(IReader& reader, ImageFormat format);

} // namespace sorv
