#pragma once
// The log's image entries: a thumbnail for the HTML page and an ASCII
// rendering for the debugger copy (the logger component takes
// RenderLogImage as its renderer).

#include "engine/core/LogImageEntry.hpp"
#include "engine/core/Point.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

// The thumbnail fits a square of maxImageSize when the image is larger;
// quality 100 encodes it as PNG with every filter, lower qualities as JPEG.
// An empty image gives an entry without image; a thumbnail that cannot be
// encoded, one without Base64 text.
LogImageEntry RenderLogImage(const Image& image, int32 maxImageSize, int32 imageQuality, bool asciiArt);

// Columns and rows of the ASCII rendering: at most 160 columns and 40 rows
// of characters 2.17 times as high as wide, never more than one character
// per pixel, and never fewer than one column or row.
Point AsciiArtSize(uint32 width, uint32 height);

// An LF, then one line per row of the scaled image: a character of the ramp
// "#$%&03V|/:\".^ " by brightness (black "#", white " "), then an LF.
String AsciiArt(const Image& image);

} // namespace sorv
