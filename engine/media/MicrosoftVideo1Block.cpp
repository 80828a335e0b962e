#include "engine/media/MicrosoftVideo1Block.hpp"

#include <algorithm>
#include <span>
#include <utility>

namespace sorv::video1 {

namespace {

constexpr uint16 EightColourMark = 0x8000;
constexpr uint16 FillMark = 0x8000;
constexpr uint16 TopFlag = 0x8000;
// Rounds of moving the two colours to the means of the pixels they took;
// two colours of a block settle within a few.
constexpr int SplitRounds = 3;

// The quadrants' pixels, in the order of their pairs.
constexpr std::array<std::array<uint8, 4>, 4> QuadrantPixels{{
    {0, 1, 4, 5},
    {2, 3, 6, 7},
    {8, 9, 12, 13},
    {10, 11, 14, 15},
}};

constexpr std::array<uint8, 16> AllPixels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

bool IsSkipByte(uint16 word)
{
    return (word >> 8 & 0xFC) == 0x84;
}

// Colours of pixels, summed, for a mean.
struct ColourSum
{
    uint32 r = 0;
    uint32 g = 0;
    uint32 b = 0;
    uint32 count = 0;

    void add(const Rgb555& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        ++count;
    }
    Rgb555 mean() const
    {
        const uint32 half = count / 2;
        return {static_cast<uint8>((r + half) / count), static_cast<uint8>((g + half) / count),
                static_cast<uint8>((b + half) / count)};
    }
};

struct Split
{
    Rgb555 first;
    Rgb555 second;
    // Bit k: pixel k of the list takes the first colour.
    uint32 takesFirst = 0;
    uint32 error = 0;
};

// Two colours for the pixels: from the first pixel and the one farthest
// from it, moved to the means of what each took.
Split SplitTwo(const Block& block, std::span<const uint8> pixels)
{
    Split split;
    split.first = block[pixels[0]];
    split.second = split.first;
    uint32 farthest = 0;
    for (const uint8 p : pixels)
    {
        const uint32 d = SquaredError(block[p], split.first);
        if (d > farthest)
        {
            farthest = d;
            split.second = block[p];
        }
    }
    for (int round = 0; round < SplitRounds; ++round)
    {
        ColourSum first;
        ColourSum second;
        for (const uint8 p : pixels)
        {
            const Rgb555& c = block[p];
            (SquaredError(c, split.first) <= SquaredError(c, split.second) ? first : second).add(c);
        }
        const Rgb555 nextFirst = first.count ? first.mean() : split.first;
        const Rgb555 nextSecond = second.count ? second.mean() : split.second;
        if (nextFirst == split.first && nextSecond == split.second)
        {
            break;
        }
        split.first = nextFirst;
        split.second = nextSecond;
    }
    for (std::size_t k = 0; k < pixels.size(); ++k)
    {
        const Rgb555& c = block[pixels[k]];
        const uint32 toFirst = SquaredError(c, split.first);
        const uint32 toSecond = SquaredError(c, split.second);
        split.takesFirst |= toFirst <= toSecond ? 1u << k : 0u;
        split.error += std::min(toFirst, toSecond);
    }
    return split;
}

// The pixels' flag bits for the split, and what they decode to.
uint16 Place(const Split& split, std::span<const uint8> pixels, Block& decoded)
{
    uint16 flags = 0;
    for (std::size_t k = 0; k < pixels.size(); ++k)
    {
        const bool first = (split.takesFirst >> k & 1u) != 0;
        flags |= first ? static_cast<uint16>(1u << pixels[k]) : 0;
        decoded[pixels[k]] = first ? split.first : split.second;
    }
    return flags;
}

// Swaps the pair and turns the pixels' bits over: the same picture.
void Swap(Split& split, std::span<const uint8> pixels, uint16& flags)
{
    std::swap(split.first, split.second);
    for (const uint8 p : pixels)
    {
        flags ^= static_cast<uint16>(1u << p);
    }
}

} // namespace

uint32 SquaredError(const Rgb555& a, const Rgb555& b)
{
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return static_cast<uint32>(dr * dr + dg * dg + db * db);
}

uint32 SquaredError(const Block& a, const Block& b)
{
    uint32 error = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        error += SquaredError(a[i], b[i]);
    }
    return error;
}

BlockCode FillCode(const Block& block)
{
    ColourSum sum;
    for (const Rgb555& c : block)
    {
        sum.add(c);
    }
    const Rgb555 colour = sum.mean();
    BlockCode code;
    code.decoded.fill(colour);
    code.error = SquaredError(block, code.decoded);
    const uint16 word = FillMark | colour.word();
    if (!IsSkipByte(word))
    {
        code.words[0] = word;
        code.wordCount = 1;
        return code;
    }
    // Two equal colours: any flags but none (0 may end a frame) will do.
    code.words[0] = 1;
    code.words[1] = colour.word();
    code.words[2] = colour.word();
    code.wordCount = 3;
    return code;
}

BlockCode TwoColourCode(const Block& block)
{
    Split split = SplitTwo(block, AllPixels);
    BlockCode code;
    uint16 flags = Place(split, AllPixels, code.decoded);
    if (flags & TopFlag)
    {
        Swap(split, AllPixels, flags);
    }
    if (flags == 0)
    {
        // Every pixel takes the second colour.
        split.first = split.second;
        flags = 1;
    }
    code.words = {flags, split.first.word(), split.second.word()};
    code.wordCount = 3;
    code.error = split.error;
    return code;
}

BlockCode EightColourCode(const Block& block)
{
    std::array<Split, 4> splits;
    BlockCode code;
    uint16 flags = 0;
    for (std::size_t q = 0; q < splits.size(); ++q)
    {
        splits[q] = SplitTwo(block, QuadrantPixels[q]);
        flags |= Place(splits[q], QuadrantPixels[q], code.decoded);
        code.error += splits[q].error;
    }
    if (flags & TopFlag)
    {
        Swap(splits[3], QuadrantPixels[3], flags);
    }
    if (flags == 0)
    {
        Swap(splits[0], QuadrantPixels[0], flags);
    }
    code.words[0] = flags;
    for (std::size_t q = 0; q < splits.size(); ++q)
    {
        code.words[1 + q * 2] = splits[q].first.word();
        code.words[2 + q * 2] = splits[q].second.word();
    }
    code.words[1] |= EightColourMark;
    code.wordCount = 9;
    return code;
}

} // namespace sorv::video1
