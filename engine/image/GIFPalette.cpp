#include "engine/image/GIFPalette.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sorv::gif {

namespace {

void SwapPalettePixels(uint8* pixels, std::size_t a, std::size_t b)
{
    std::swap_ranges(pixels + a * 4, pixels + a * 4 + 4, pixels + b * 4);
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

void FillPaletteEntry(GIFPalette& palette, const uint8* pixels, std::size_t count, int32 entry, bool dither)
{
    const int32 last = (1 << palette.depth) - 1;
    uint8* channels[3] = {&palette.red[entry], &palette.green[entry], &palette.blue[entry]};
    for (int32 c = 0; c < 3; ++c)
    {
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

int32 ChooseSplitAxis(const uint8* pixels, std::size_t count)
{
    uint8 low[3] = {255, 255, 255};
    uint8 high[3] = {0, 0, 0};
    for (std::size_t i = 0; i < count; ++i)
    {
        for (int32 c = 0; c < 3; ++c)
        {
            low[c] = std::min(low[c], pixels[i * 4 + c]);
            high[c] = std::max(high[c], pixels[i * 4 + c]);
        }
    }
    const int32 red = high[0] - low[0];
    const int32 green = high[1] - low[1];
    const int32 blue = high[2] - low[2];
    if (red > green && red > blue)
    {
        return 0;
    }
    return blue > green ? 2 : 1;
}

// Gives the entries [first, last) to the pixels, splitting at `split` and
// recording each cut in the tree node.
void SplitCell(GIFPalette& palette, uint8* pixels, std::size_t count, int32 first, int32 last, int32 split,
               int32 distance, int32 node, bool dither)
{
    if (last <= first || count == 0)
    {
        return;
    }
    if (last == first + 1)
    {
        FillPaletteEntry(palette, pixels, count, first, dither);
        return;
    }
    const int32 axis = ChooseSplitAxis(pixels, count);
    const std::size_t leftCount =
        static_cast<std::size_t>(uint64{count} * uint64(split - first) / uint64(last - first));
    SelectAlong(pixels, 0, count, axis, leftCount);
    palette.splitAxis[node] = static_cast<uint8>(axis);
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
    SplitCell(palette, pixels, count, 1, entries, entries / 2, entries / 4, 1, dither);
    // Entry 1's cell ends one level early, at this node: both its children
    // are leaves (entries 0 and 1), and entry 0 is never chosen.
    palette.splitAxis[entries / 2] = 0;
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

} // namespace sorv::gif
