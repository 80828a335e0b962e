#pragma once
// What the log shows of an image: a thumbnail embedded in the page and an
// ASCII rendering in the debugger copy. The image library renders it
// (RenderLogImage), so the core does not depend on the codecs.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

class Image;

struct LogImageEntry
{
    // False for an empty image, which gets no entry on the page.
    bool hasImage = false;
    // Rows of characters, each row after an LF; empty when not asked for.
    String asciiArt;
    // "png" or "jpeg".
    String type;
    // The encoded thumbnail in standard Base64; empty when encoding failed.
    String base64;
    // The thumbnail's size.
    int32 width = 0;
    int32 height = 0;
};

// Renders an entry: the thumbnail fits a square of maxImageSize, is PNG at
// quality 100 and JPEG at that quality below; the ASCII rendering only
// when asked for.
using LogImageRenderer =
    std::function<LogImageEntry(const Image& image, int32 maxImageSize, int32 imageQuality, bool asciiArt)>;

} // namespace sorv
