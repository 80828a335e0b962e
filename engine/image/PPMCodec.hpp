#pragma once
// Portable pixmaps: plain-text "P3" and binary "P6" reading with a maximum
// value of 1..255; "P3" writing.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

Image DecodePPM(IReader& reader);
// Opens the file or embedded resource itself.
Image DecodePPM(const FilePath& path);
[[nodiscard]] bool EncodePPM(const Image& image, IWriter& writer);

} // namespace sorv
