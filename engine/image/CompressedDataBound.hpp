#pragma once
// Whether the compressed bytes a file still has could hold the image its
// header declares. Decoders ask this before they allocate the image, so a
// small damaged file that declares 8192 x 8192 costs little; the bounds are
// the formats' own best cases, so no complete file is ever refused.

#include "engine/core/Types.hpp"

#include <cstddef>

namespace sorv::imageImpl {

// PNG: deflate gives at most 258 bytes for a length and distance of two
// bits, so the filtered rows (one filter byte and rowBytes a row) need at
// least 1/1032 of their size.
bool PNGDataCanHold(uint64 compressedBytes, uint64 rowBytes, uint32 height);

// JPEG with Huffman coding: every 8 x 8 block of a full-resolution
// component takes at least one bit. Arithmetic-coded files (whose blocks
// can take less) always pass.
bool JPEGDataCanHold(const uint8* file, std::size_t size, uint32 width, uint32 height);

// GIF: an LZW code takes at least two bits and stands for at most 4096
// pixels.
bool GIFDataCanHold(uint64 compressedBytes, uint64 pixels);

} // namespace sorv::imageImpl
