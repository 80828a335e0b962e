#pragma once
// The palette of one GIF frame: at most 2^depth colours chosen by median
// cut, with the k-d tree that the cut leaves behind for nearest-colour
// searches. Entry 0 is kept black for the transparent index.

#include "engine/core/Types.hpp"

#include <array>
#include <cstddef>

namespace sorv::gif {

inline constexpr int32 MaxDepth = 8;
inline constexpr int32 MaxEntries = 1 << MaxDepth;

struct GIFPalette
{
    int32 depth = MaxDepth;
    std::array<uint8, MaxEntries> red{};
    std::array<uint8, MaxEntries> green{};
    std::array<uint8, MaxEntries> blue{};
    // Inner nodes 1 .. 2^depth - 1: the channel split on (0 red, 1 green,
    // 2 blue) and the split value. Node n has children 2n and 2n + 1; nodes
    // from 2^depth on are the leaves of entries node - 2^depth.
    std::array<uint8, MaxEntries> splitAxis{};
    std::array<uint8, MaxEntries> splitValue{};
};

// Builds the palette from `count` RGBA pixels, which it reorders. With
// dithering, entry 1 holds the darkest and entry 2^depth - 1 the brightest
// colour of their cells, so that diffused error always has both ends.
GIFPalette BuildPalette(uint8* pixels, std::size_t count, int32 depth, bool dither);

// The entry nearest to the colour by the sum of channel differences,
// searched from the tree's root; entry 0 is never chosen. bestEntry and
// bestDistance hold the starting guess on entry and the answer on return.
void FindNearestEntry(const GIFPalette& palette, int32 red, int32 green, int32 blue, int32& bestEntry,
                      int32& bestDistance);

// The nearest entries of colours already looked up in one palette: screens
// repeat a few colours over most of their pixels, and the search gives the
// same entry for the same colour every time.
class NearestEntryCache
{
public:
    explicit NearestEntryCache(const GIFPalette& palette) : m_palette(palette) {}

    // As FindNearestEntry from no guess; channels outside 0..255 are
    // searched every time.
    int32 find(int32 red, int32 green, int32 blue);

private:
    static constexpr std::size_t Slots = 4096;

    const GIFPalette& m_palette;
    // The colour as 0xRRGGBB + 1 in each slot; 0 for none.
    std::array<uint32, Slots> m_colours{};
    std::array<uint8, Slots> m_entries{};
    // Runs of one colour skip even the slot.
    uint32 m_lastColour = 0;
    int32 m_lastEntry = 0;
};

} // namespace sorv::gif
