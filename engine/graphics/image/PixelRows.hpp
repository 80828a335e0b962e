#pragma once
// Conversion of stored pixel rows (BMP, TGA, binary PPM) to Color.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

namespace sorv::imageImpl {

// Blue, green, red to opaque Color.
void BGRToRGBA(const uint8* src, Color* dst, uint32 count);
// Red, green, blue to opaque Color.
void RGBToRGBA(const uint8* src, Color* dst, uint32 count);
// Blue, green, red, alpha to Color; with opaque the fourth byte is ignored.
void BGRAToRGBA(const uint8* src, Color* dst, uint32 count, bool opaque);

} // namespace sorv::imageImpl
