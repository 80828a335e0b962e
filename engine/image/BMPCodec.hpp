#pragma once
// Windows bitmaps: uncompressed 8-bit (palette), 24- and 32-bit reading;
// 24-bit bottom-up writing.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

Image DecodeBMP(IReader& reader);
[[nodiscard]] bool EncodeBMP(const Image& image, IWriter& writer);

} // namespace sorv
