#pragma once

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/WebPMethod.hpp"

namespace sorv {

Image DecodeWebP(IReader& reader);
// quality is clamped to 0..100; exactly 100 writes a lossless file, where
// the method is not used.
[[nodiscard]] bool EncodeWebP(const Image& image, IWriter& writer, double quality, WebPMethod method);

} // namespace sorv
