#pragma once

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// Colour and grey JPEG files; alpha is 255 everywhere.
Image DecodeJPEG(IReader& reader);
// 4:2:0 subsampling, alpha ignored; quality is clamped to 0..100.
[[nodiscard]] bool EncodeJPEG(const Image& image, IWriter& writer, int32 quality);

} // namespace sorv
