#pragma once
// Opens the module of the image-processing library (cv/ImageCvTable.hpp) on
// first use, so that a run that neither scales an image nor decodes a BMP,
// TGA or binary PPM never maps that library.

#include "engine/image/cv/ImageCvTable.hpp"

#include <string>

namespace sorv::imageImpl {

// The file of the module that every scaling and row conversion goes through.
inline constexpr const char* ImageCvModuleFile = "libsorv_image_cv.so";

// The table of the module file fileName, opened now; null, with one log
// line giving the reason, when it cannot be opened or is of another version.
const ImageCvTable* OpenImageCv(const std::string& fileName);

// The table of ImageCvModuleFile, opened by the first call only (so a missing
// module is logged once); null when it cannot be opened. Thread-safe.
const ImageCvTable* ImageCv();

} // namespace sorv::imageImpl
