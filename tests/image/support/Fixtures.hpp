#pragma once
// Small image files built byte by byte for the codec tests and the fuzz
// seed corpus, so no sample file is taken from elsewhere.

#include "engine/core/Types.hpp"

#include <string>
#include <vector>

namespace sorv::test {

using Bytes = std::vector<uint8>;

void AppendLE16(Bytes& out, uint32 value);
void AppendLE32(Bytes& out, uint32 value);
void AppendBE32(Bytes& out, uint32 value);
void AppendText(Bytes& out, const std::string& text);

struct PNGLayout
{
    uint32 width = 1;
    uint32 height = 1;
    uint8 bitDepth = 8;
    uint8 colorType = 6;
    // Unfiltered scanlines, without the filter byte; rows packed at the bit depth.
    Bytes rows;
    Bytes palette;      // PLTE: r, g, b per entry
    Bytes transparency; // tRNS
};
// Stored (uncompressed) deflate blocks, so the builder needs no compressor.
Bytes MakePNG(const PNGLayout& layout);

struct TIFFLayout
{
    uint32 width = 1;
    uint32 height = 1;
    uint16 samplesPerPixel = 3;
    uint16 bitsPerSample = 8;
    uint16 planarConfig = 1; // 0 leaves the tag out
    uint16 photometric = 2;
    // Contiguous: rows of samples; separate: one plane after another.
    Bytes data;
    uint32 rowsPerStrip = 0; // 0: one strip per plane
};
// Little-endian, uncompressed.
Bytes MakeTIFF(const TIFFLayout& layout);

// A 16 x 8 one-component baseline JPEG without JFIF or Exif segment: the
// left 8 x 8 block is `left`, the right one `right` (quantisation 1, so the
// flat blocks decode exactly).
Bytes MakeGreyJPEG(uint8 left, uint8 right);

} // namespace sorv::test
