#pragma once
// Stored pixel rows read straight into their final place in an Image, in
// blocks small enough to stay in the cache: one pass, however the file
// orders its rows.

#include "engine/core/Array.hpp"
#include "engine/core/IReader.hpp"
#include "engine/image/ByteOrder.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/PixelRows.hpp"

#include <algorithm>
#include <cstddef>

namespace sorv::imageImpl {

// Reads image.height() rows of stride bytes at the reader's position, the
// first one the image's top row or, when bottomUp, its bottom row. Each
// block is handed to convert(rows, firstPixel, count) with its rows in
// image order, top first, to fill count consecutive image rows; rows stored
// bottom-up are read into the block in reverse for that. False on a short
// read or when convert returns false, which leaves the image partly written.
template <class Convert>
[[nodiscard]] bool ReadStoredRows(IReader& reader, std::size_t stride, bool bottomUp, Image& image, Convert convert)
{
    const uint32 height = image.height();
    const uint32 blockRows = std::min(RowsPerBlock(image.width()), height);
    Array<uint8> block(stride * blockRows);
    for (uint32 stored = 0; stored < height; stored += blockRows)
    {
        const uint32 count = std::min(blockRows, height - stored);
        if (!bottomUp)
        {
            if (!ReadExactly(reader, block.data(), static_cast<int64>(stride * count)))
            {
                return false;
            }
            if (!convert(block.data(), image[stored], count))
            {
                return false;
            }
            continue;
        }
        for (uint32 i = count; i-- > 0;)
        {
            if (!ReadExactly(reader, block.data() + stride * i, static_cast<int64>(stride)))
            {
                return false;
            }
        }
        if (!convert(block.data(), image[height - stored - count], count))
        {
            return false;
        }
    }
    return true;
}

} // namespace sorv::imageImpl
