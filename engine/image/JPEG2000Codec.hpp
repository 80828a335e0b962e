#pragma once

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// JP2 files. Three or more components give red, green and blue, a fourth
// gives alpha; one or two give grey (and alpha). Deeper samples are rounded
// to 8 bits.
Image DecodeJPEG2000(IReader& reader);
// Four 8-bit components; rate is the compression ratio of the one quality
// layer (clamped to 0..1000; 1 or less is lossless).
[[nodiscard]] bool EncodeJPEG2000(const Image& image, IWriter& writer, double rate);

} // namespace sorv
