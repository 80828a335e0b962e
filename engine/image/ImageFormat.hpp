#pragma once
// The image file formats and their recognition by extension or content.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"

namespace sorv {

enum class ImageFormat : int32
{
    Unspecified = 0,
    DDS = 1,
    PNG = 2,
    JPEG = 3,
    JPEG2000 = 4,
    BMP = 5,
    WebP = 6,
    GIF = 7,
    TIFF = 8,
    TGA = 9,
    PPM = 10,
};

// By the lower-cased extension of the last path element; Unspecified when none matches.
ImageFormat ImageFormatFromExtension(const FilePath& path);

// The format's name as log lines give it ("PNG", "JPEG 2000"); empty for Unspecified.
StringView ImageFormatName(ImageFormat format);

// By the first 16 bytes, without moving the reader; TGA, which has no
// signature, only by a path ending in ".tga". Shorter streams are not recognised.
ImageFormat ImageFormatFromContent(const IReader& reader, const FilePath& path);

} // namespace sorv
