#pragma once
// Block compression of 4 x 4 pixel blocks (BC1, BC2, BC3). Pure functions
// on one block, pixels in row order as r, g, b, a bytes.

#include "engine/core/Types.hpp"

namespace sorv::bc {

using BlockPixels = uint8[16][4];

// The 8-byte colour part: writes r, g and b of every pixel, leaves alpha.
void DecodeColor(const uint8* block, BlockPixels& pixels);
// BC2's 8 bytes of explicit 4-bit alpha.
void DecodeExplicitAlpha(const uint8* block, BlockPixels& pixels);
// BC3's 8 bytes of interpolated alpha.
void DecodeInterpolatedAlpha(const uint8* block, BlockPixels& pixels);

void EncodeColor(const BlockPixels& pixels, uint8* block);
void EncodeExplicitAlpha(const BlockPixels& pixels, uint8* block);
void EncodeInterpolatedAlpha(const BlockPixels& pixels, uint8* block);

} // namespace sorv::bc
