#pragma once
// giflib as the tests' reference: it reads what the engine writes, and it
// writes the fixtures the engine's decoder reads, so neither side checks
// itself.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sorv::test {

using Bytes = std::vector<uint8>;

struct GiflibFrame
{
    int32 left = 0;
    int32 top = 0;
    int32 width = 0;
    int32 height = 0;
    bool interlaced = false;
    // Row by row, in display order; giflib de-interlaces on reading.
    std::vector<uint8> indices;
    // The local table, or empty for the global one.
    std::vector<Color> palette;
    int32 delay = 0;
    int32 disposal = 0;
    int32 transparentIndex = -1;
};

struct GiflibFile
{
    int32 width = 0;
    int32 height = 0;
    std::vector<Color> globalPalette;
    std::vector<GiflibFrame> frames;
    // The NETSCAPE2.0 loop count, when the file has the extension.
    std::optional<int32> loopCount;

    // The colour of a frame's index through its table (alpha 255).
    Color colourOf(const GiflibFrame& frame, uint8 index) const;
};

// The whole file as giflib's DGifSlurp reads it; nothing on its error,
// with the error's text in `error`.
std::optional<GiflibFile> ReadWithGiflib(const Bytes& bytes, std::string* error = nullptr);

// The file giflib writes (GIF89a; an interlaced frame's indices are given in
// display order and written in interlace order, as the format wants).
Bytes WriteWithGiflib(const GiflibFile& file);

} // namespace sorv::test
