#pragma once
// Truevision TGA: 24- and 32-bit true colour, uncompressed or run-length
// encoded, reading; 32-bit top-down writing.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

Image DecodeTGA(IReader& reader);
[[nodiscard]] bool EncodeTGA(const Image& image, IWriter& writer);

} // namespace sorv
