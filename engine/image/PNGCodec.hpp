#pragma once

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// Every PNG colour type and depth, expanded to 8-bit RGBA.
Image DecodePNG(IReader& reader);
// 8-bit RGBA; filters is the set of allowed row filters (0x08 none, 0x10
// sub, 0x20 up, 0x40 average, 0x80 Paeth; 248 allows all five).
[[nodiscard]] bool EncodePNG(const Image& image, IWriter& writer, int32 filters);

} // namespace sorv
