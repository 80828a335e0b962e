#pragma once
// Conversion of stored pixel rows (BMP, TGA, binary PPM) to Color.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

#include <algorithm>
#include <cstddef>

namespace sorv::imageImpl {

// Rows of the given width in one block: at most 65536 pixels, which the
// image library converts on the calling thread (larger calls go to its
// worker threads) and whose stored bytes stay in the cache.
inline uint32 RowsPerBlock(uint32 width)
{
    return std::max<uint32>(1, 65536 / std::max<uint32>(width, 1));
}

// Each is false, with the image partly written, when the image-processing
// module is missing (ImageCvModule.hpp).

// Red, green, blue to opaque Color.
[[nodiscard]] bool RGBToRGBA(const uint8* src, Color* dst, uint32 count);

// The block conversions take `rows` stored rows of `width` pixels, `stride`
// bytes apart (padding after each row is skipped), into consecutive image
// rows from dst on.

// Blue, green, red to opaque Color.
[[nodiscard]] bool BGRToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows);
// Blue, green, red, alpha to Color; with opaque the fourth byte is ignored.
[[nodiscard]] bool BGRAToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows, bool opaque);

} // namespace sorv::imageImpl
