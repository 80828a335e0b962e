#pragma once
// One 4 × 4 block of Microsoft Video 1 ("msvc", 16-bit RGB 5:5:5) and the
// codes that can stand for it, each with the pixels a decoder makes of it
// and its squared error in 5-bit units. Pixel i of a block is column i % 4
// of row i / 4, rows counted from the bottom; bit i of a flag word belongs
// to pixel i. A set bit takes the first colour of its pair.
//
//   fill   one word: 0x8000 | colour (its high byte never 0x84 to 0x87,
//          which would read as a skip)
//   two    the flags (top bit clear), then the two colours (the first one's
//          top bit clear)
//   eight  the flags (top bit clear), then a pair for each quadrant (bottom
//          left, bottom right, top left, top right), the first colour's top
//          bit set

#include "engine/core/Types.hpp"

#include <array>

namespace sorv::video1 {

struct Rgb555
{
    uint8 r = 0;
    uint8 g = 0;
    uint8 b = 0;

    bool operator==(const Rgb555&) const = default;
    uint16 word() const { return static_cast<uint16>(r << 10 | g << 5 | b); }
};

using Block = std::array<Rgb555, 16>;

struct BlockCode
{
    std::array<uint16, 10> words{};
    uint32 wordCount = 0;
    Block decoded{};
    // Against the block it was made for.
    uint32 error = 0;
};

// The nearest 5-bit level of an 8-bit one.
inline uint8 To5Bits(uint8 value)
{
    return static_cast<uint8>((value * 31 + 127) / 255);
}

uint32 SquaredError(const Rgb555& a, const Rgb555& b);
uint32 SquaredError(const Block& a, const Block& b);

// Its mean colour.
BlockCode FillCode(const Block& block);
// Two colours that split the block best.
BlockCode TwoColourCode(const Block& block);
// Two colours for each quadrant.
BlockCode EightColourCode(const Block& block);

} // namespace sorv::video1
