/*
 * Turns a frame's pixels into a colour table by cutting them in place into ever smaller cells, and
 * answers nearest-colour queries by walking the tree of those cuts. BuildPalette gives SplitCell
 * the entries from 1 up; each call picks an axis, moves the smaller values to the front and
 * recurses into both parts until one entry is left to fill. Entry ranges and node numbers are
 * halved in step, so a leaf's node number alone tells its entry. The search prunes by the recorded
 * split values, which works because a cell's colour never crosses the cuts that bound it.
 * NearestEntryCache keeps a reference to the palette and remembers answers, so the palette must
 * outlive it and stay unchanged meanwhile.
 */
#include "engine/image/GIFPalette.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorv::gif {

namespace {

// Both pixels are read before either is written, so a swap of a pixel with itself is harmless, and
// memcpy puts no alignment demand on the byte buffer.
void SwapPalettePixels(uint8* pixels, std::size_t a, std::size_t b)
{
    uint32 first = 0;
    uint32 second = 0;
    std::memcpy(&first, pixels + a * 4, 4);
    std::memcpy(&second, pixels + b * 4, 4);
    std::memcpy(pixels + a * 4, &second, 4);
    std::memcpy(pixels + b * 4, &first, 4);
}

// Moves the pivot's pixel to where it belongs in [left, right) along the
// channel. Pixels equal to the pivot go to alternate sides, so that a run
// of one colour does not make every later selection quadratic.
std::size_t PartitionAlong(uint8* pixels, std::size_t left, std::size_t right, int32 channel, std::size_t pivot)
{
    SwapPalettePixels(pixels, pivot, right - 1);
    const uint8 pivotValue = pixels[(right - 1) * 4 + channel];
    std::size_t store = left;
    bool moveEqual = false;
    // Before each step the pixels in [left, store) are not above the pivot and those in [store, i)
    // are not below it; the pivot itself waits at right - 1.
    for (std::size_t i = left; i + 1 < right; ++i)
    {
        const uint8 value = pixels[i * 4 + channel];
        if (value < pivotValue)
        {
            SwapPalettePixels(pixels, i, store++);
        }
        else if (value == pivotValue)
        {
            if (moveEqual)
            {
                SwapPalettePixels(pixels, i, store++);
            }
            moveEqual = !moveEqual;
        }
    }
    SwapPalettePixels(pixels, store, right - 1);
    return store;
}

// Quickselect: afterwards the pixel at `wanted` is the one a sort along the
// channel would put there, with no greater one before and no smaller after.
void SelectAlong(uint8* pixels, std::size_t left, std::size_t right, int32 channel, std::size_t wanted)
{
    // Needs left <= wanted < right. Only the side holding that position is partitioned further,
    // and a single remaining pixel is already in place.
    while (right - left > 1)
    {
        const std::size_t pivot = PartitionAlong(pixels, left, right, channel, left + (right - left) / 2);
        if (pivot == wanted)
        {
            return;
        }
        if (wanted < pivot)
        {
            right = pivot;
        }
        else
        {
            left = pivot + 1;
        }
    }
}

// The entry's colour is the rounded mean of its cell: values 1, 2, 3 and 4 give (10 + 2) / 4 = 3.
// The count must not be 0, which SplitCell rules out beforehand.
void FillPaletteEntry(GIFPalette& palette, const uint8* pixels, std::size_t count, int32 entry, bool dither)
{
    const int32 last = (1 << palette.depth) - 1;
    uint8* channels[3] = {&palette.red[entry], &palette.green[entry], &palette.blue[entry]};
    for (int32 c = 0; c < 3; ++c)
    {
        // Each channel takes its extreme separately, so the resulting colour may belong to no
        // pixel of the cell.
        if (dither && (entry == 1 || entry == last))
        {
            uint8 extreme = pixels[c];
            for (std::size_t i = 1; i < count; ++i)
            {
                const uint8 value = pixels[i * 4 + c];
                extreme = entry == 1 ? std::min(extreme, value) : std::max(extreme, value);
            }
            *channels[c] = extreme;
            continue;
        }
        uint64 sum = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            sum += pixels[i * 4 + c];
        }
        *channels[c] = static_cast<uint8>((sum + count / 2) / count);
    }
}

// The channel of the widest range; `uniform` tells whether every pixel has
// one colour.
int32 ChooseSplitAxis(const uint8* pixels, std::size_t count, bool& uniform)
{
    // Sixteen lanes, four pixels at a time; lane k holds channel k % 4.
    constexpr std::size_t Lanes = 16;
    uint8 laneLow[Lanes];
    uint8 laneHigh[Lanes];
    const std::size_t bytes = count * 4;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i low16 = _mm_set1_epi8(static_cast<char>(0xFF));
    __m128i high16 = _mm_setzero_si128();
    for (; i + Lanes <= bytes; i += Lanes)
    {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        low16 = _mm_min_epu8(low16, values);
        high16 = _mm_max_epu8(high16, values);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(laneLow), low16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(laneHigh), high16);
#else
    std::fill(laneLow, laneLow + Lanes, uint8{255});
    std::fill(laneHigh, laneHigh + Lanes, uint8{0});
#endif
    // The vector loop stops at a multiple of 16, so i % 4 is still the channel here. Without SSE2
    // this loop does all the work, using the first four lanes only.
    for (; i < bytes; ++i)
    {
        laneLow[i % 4] = std::min(laneLow[i % 4], pixels[i]);
        laneHigh[i % 4] = std::max(laneHigh[i % 4], pixels[i]);
    }
    uint8 low[3] = {255, 255, 255};
    uint8 high[3] = {0, 0, 0};
    for (std::size_t k = 0; k < Lanes; ++k)
    {
        // Lane 3 of each group is the fourth byte, which has no part in choosing the axis or in
        // uniformity.
        if (k % 4 < 3)
        {
            low[k % 4] = std::min(low[k % 4], laneLow[k]);
            high[k % 4] = std::max(high[k % 4], laneHigh[k]);
        }
    }
    const int32 red = high[0] - low[0];
    const int32 green = high[1] - low[1];
    const int32 blue = high[2] - low[2];
    uniform = red == 0 && green == 0 && blue == 0;
    // Red wins only when strictly widest, and blue must beat green, so ties lean to green: ranges
    // 10, 10, 3 give green, while 10, 5, 10 give blue.
    if (red > green && red > blue)
    {
        return 0;
    }
    return blue > green ? 2 : 1;
}

// SplitCell for pixels of one colour, which no selection can reorder: the
// cuts fall where they would, by count alone, on the green axis (no range
// is wider than another), and every entry that gets pixels is the colour.
void SplitUniformCell(GIFPalette& palette, const uint8* colour, std::size_t count, int32 first, int32 last, int32 split,
                      int32 distance, int32 node)
{
    if (last <= first || count == 0)
    {
        return;
    }
    if (last == first + 1)
    {
        palette.red[first] = colour[0];
        palette.green[first] = colour[1];
        palette.blue[first] = colour[2];
        return;
    }
    const std::size_t leftCount =
        static_cast<std::size_t>(uint64{count} * uint64(split - first) / uint64(last - first));
    palette.splitAxis[node] = 1;
    palette.splitValue[node] = colour[1];
    SplitUniformCell(palette, colour, leftCount, first, split, split - distance, distance / 2, node * 2);
    SplitUniformCell(palette, colour, count - leftCount, split, last, split + distance, distance / 2, node * 2 + 1);
}

// Gives the entries [first, last) to the pixels, splitting at `split` and
// recording each cut in the tree node.
void SplitCell(GIFPalette& palette, uint8* pixels, std::size_t count, int32 first, int32 last, int32 split,
               int32 distance, int32 node, bool dither)
{
    // A cell without pixels leaves its entries and nodes at the palette's initial zeros. Only left
    // parts can come out empty, so these black entries still lie on the lower side of the cut
    // above them.
    if (last <= first || count == 0)
    {
        return;
    }
    if (last == first + 1)
    {
        FillPaletteEntry(palette, pixels, count, first, dither);
        return;
    }
    bool uniform = false;
    const int32 axis = ChooseSplitAxis(pixels, count, uniform);
    if (uniform)
    {
        SplitUniformCell(palette, pixels, count, first, last, split, distance, node);
        return;
    }
    // Pixels are shared in proportion to entries, not halved, as the left side lacks entry 0: at
    // depth 2 the root covers entries 1 to 3 and the left part gets a third, so 10 pixels split 3
    // and 7. The result stays below count because split is below last, which keeps the read at
    // leftCount in bounds.
    const std::size_t leftCount =
        static_cast<std::size_t>(uint64{count} * uint64(split - first) / uint64(last - first));
    SelectAlong(pixels, 0, count, axis, leftCount);
    palette.splitAxis[node] = static_cast<uint8>(axis);
    // This is the smallest value of the right part; the left part may hold equal ones but none
    // greater.
    palette.splitValue[node] = pixels[leftCount * 4 + axis];
    SplitCell(palette, pixels, leftCount, first, split, split - distance, distance / 2, node * 2, dither);
    SplitCell(palette, pixels + leftCount * 4, count - leftCount, split, last, split + distance, distance / 2,
              node * 2 + 1, dither);
}

} // namespace

GIFPalette BuildPalette(uint8* pixels, std::size_t count, int32 depth, bool dither)
{
    GIFPalette palette;
    palette.depth = depth;
    const int32 entries = 1 << depth;
    // At depth 8 the root covers entries 1 to 255 and splits at 128; its children split at 64 and
    // 192.
    SplitCell(palette, pixels, count, 1, entries, entries / 2, entries / 4, 1, dither);
    // Entry 1's cell ends one level early, at this node: both its children
    // are leaves (entries 0 and 1), and entry 0 is never chosen.
    palette.splitAxis[entries / 2] = 0;
    // With a split at red 0, any colour of non-negative red descends to entry 1 first.
    palette.splitValue[entries / 2] = 0;
    palette.red[0] = palette.green[0] = palette.blue[0] = 0;
    return palette;
}

namespace {

void SearchTree(const GIFPalette& palette, const int32 (&colour)[3], int32 node, int32& bestEntry, int32& bestDistance)
{
    const int32 leaves = 1 << palette.depth;
    if (node >= leaves)
    {
        const int32 entry = node - leaves;
        if (entry == 0)
        {
            return;
        }
        const int32 distance = std::abs(colour[0] - palette.red[entry]) + std::abs(colour[1] - palette.green[entry]) +
                               std::abs(colour[2] - palette.blue[entry]);
        // Only a strictly smaller distance replaces the guess, so of equally near entries the
        // first one visited stays.
        if (distance < bestDistance)
        {
            bestEntry = entry;
            bestDistance = distance;
        }
        return;
    }
    const int32 value = colour[palette.splitAxis[node]];
    const int32 split = palette.splitValue[node];
    if (split > value)
    {
        SearchTree(palette, colour, node * 2, bestEntry, bestDistance);
        // The far side differs by at least split - value on this channel alone. With split 100,
        // value 90 and a best distance of 10, nothing there can be strictly nearer, so it is
        // skipped.
        if (bestDistance > split - value)
        {
            SearchTree(palette, colour, node * 2 + 1, bestEntry, bestDistance);
        }
    }
    else
    {
        SearchTree(palette, colour, node * 2 + 1, bestEntry, bestDistance);
        if (bestDistance > value - split)
        {
            SearchTree(palette, colour, node * 2, bestEntry, bestDistance);
        }
    }
}

} // namespace

void FindNearestEntry(const GIFPalette& palette, int32 red, int32 green, int32 blue, int32& bestEntry,
                      int32& bestDistance)
{
    const int32 colour[3] = {red, green, blue};
    SearchTree(palette, colour, 1, bestEntry, bestDistance);
}

int32 NearestEntryCache::find(int32 red, int32 green, int32 blue)
{
    // Far above 765, the largest distance between two colours of 8-bit channels, so the first leaf
    // reached replaces it.
    constexpr int32 NoEntryYet = 1000000;
    const auto search = [&]
    {
        int32 best = 0;
        int32 distance = NoEntryYet;
        FindNearestEntry(m_palette, red, green, blue, best, distance);
        return best;
    };
    // The OR is negative when any channel is, as the sign bit carries over. Such values would
    // spill into neighbouring channels of the packed key.
    if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255)
    {
        return search();
    }
    // Adding 1 makes black 1, keeping 0 free to mean an empty slot.
    const uint32 colour = (uint32(red) << 16 | uint32(green) << 8 | uint32(blue)) + 1;
    if (colour == m_lastColour)
    {
        return m_lastEntry;
    }
    m_lastColour = colour;
    // The product wraps at 32 bits and its top 12 bits pick one of the 4096 slots. Colours sharing
    // a slot evict each other; the full key is compared, so a collision costs a search but never
    // gives a wrong entry.
    const std::size_t slot = (colour * 2654435761u) >> 20;
    if (m_colours[slot] != colour)
    {
        m_colours[slot] = colour;
        m_entries[slot] = static_cast<uint8>(search());
    }
    m_lastEntry = m_entries[slot];
    return m_lastEntry;
}

} // namespace sorv::gif
