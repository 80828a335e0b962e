#pragma once
// The choice of codec for a picture: decoding from a reader by format or by
// content, and (with the file functions) loading and saving.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/ImageFormat.hpp"

namespace sorv {

// Unspecified detects the format from the content (so TGA, which has no
// signature, is not found). An unopened reader, an unrecognised format or a
// failed decode gives an empty image.
Image DecodeImage(IReader& reader, ImageFormat format);

// Writes one file in the format (never taken from the extension here): the
// whole file is encoded first and then replaces the old one, so a failure
// leaves an existing file as it was. False for Unspecified and for any
// failure.
[[nodiscard]] bool EncodeImage(const Image& image, ImageFormat format, const FilePath& path);

namespace imageImpl {

// A file or embedded resource, its format recognised from the content (and,
// for TGA and PPM, the path). An unopenable file is logged; an unrecognised
// or undecodable one gives an empty image without a message.
Image Load(const FilePath& path);

} // namespace imageImpl

} // namespace sorv
