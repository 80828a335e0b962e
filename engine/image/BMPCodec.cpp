/*
 * Converts between Windows bitmaps and images, checking a file's claims before any pixel memory is
 * set aside. Decoding reads the fixed headers, then the palette of an 8-bit file, moves to the
 * pixel data and hands blocks of stored rows to ConvertRows through ReadStoredRows. Encoding
 * writes the headers and then one padded row at a time, in the layout that the decoder accepts as
 * 24-bit.
 */
#include "engine/image/BMPCodec.hpp"

#include "engine/image/ByteOrder.hpp"
#include "engine/image/PixelRows.hpp"
#include "engine/image/StoredRows.hpp"

#include <algorithm>
#include <cstdlib>

namespace sorv {

using imageImpl::ReadExactly;
using imageImpl::ReadLE16;
using imageImpl::ReadLE32;
using imageImpl::WriteAll;
using imageImpl::WriteLE16;
using imageImpl::WriteLE32;

namespace {

constexpr uint32 HeadersSize = 54;
constexpr uint32 InfoHeaderSize = 40;

// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so
// 12 bytes.
std::size_t RowStride(uint32 width, uint32 bitCount)
{
    return ((std::size_t(width) * bitCount + 31) / 32) * 4;
}

// The palette of an 8-bit file lies between the headers and the pixel data:
// as many entries as the file says it uses (all 256 when it says 0), never
// more than fit before the data. Indices past the palette read as black.
bool ReadPalette(IReader& reader, const uint8* headers, uint32 dataOffset, Color (&palette)[256])
{
    uint32 used = ReadLE32(headers + 46);
    if (used == 0 || used > 256)
    {
        used = 256;
    }
    // The subtraction is unsigned, so dataOffset must be at least HeadersSize; DecodeBMP checks
    // that before calling. The reader must still stand right behind the headers.
    const uint32 entries = std::min(used, (dataOffset - HeadersSize) / 4);
    uint8 bytes[256 * 4];
    if (!ReadExactly(reader, bytes, entries * 4))
    {
        return false;
    }
    std::fill(std::begin(palette), std::end(palette), Color(0, 0, 0, 255));
    for (uint32 i = 0; i < entries; ++i)
    {
        // Entries are stored as blue, green, red and a fourth byte, which is ignored in favour of
        // full opacity.
        palette[i] = Color(bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i], 255);
    }
    return true;
}

// A block of rows stored stride bytes apart into consecutive image rows;
// false when the conversion is unavailable.
bool ConvertRows(const uint8* rows, std::size_t stride, uint32 bitCount, const Color (&palette)[256], Color* out,
                 uint32 width, uint32 count)
{
    switch (bitCount)
    {
    case 8:
        // Input advances by stride and output by width, which skips the padding at the end of each
        // stored row.
        for (uint32 y = 0; y < count; ++y, rows += stride, out += width)
        {
            for (uint32 x = 0; x < width; ++x)
            {
                out[x] = palette[rows[x]];
            }
        }
        return true;
    case 24:
        return imageImpl::BGRToRGBA(rows, stride, out, width, count);
    case 32:
        return imageImpl::BGRAToRGBA(rows, stride, out, width, count, true);
    }
    return false;
}

} // namespace

Image DecodeBMP(IReader& reader)
{
    // Offsets in the file count from here rather than from the reader's beginning, so a bitmap may
    // start partway through a stream.
    const int64 start = reader.getPos();
    uint8 headers[HeadersSize];
    if (!ReadExactly(reader, headers, HeadersSize) || headers[0] != 'B' || headers[1] != 'M' ||
        ReadLE32(headers + 14) != InfoHeaderSize || ReadLE32(headers + 30) != 0)
    {
        return {};
    }
    const int64 width = static_cast<int32>(ReadLE32(headers + 18));
    const int64 signedHeight = static_cast<int32>(ReadLE32(headers + 22));
    // A negative height marks rows stored from the top down. It is widened to 64 bits before the
    // sign is dropped, so even the lowest 32-bit value has a valid magnitude, which the range test
    // then rejects.
    const int64 height = std::llabs(signedHeight);
    const uint32 bitCount = ReadLE16(headers + 28);
    if (width < 1 || width > Image::MaxSide || height < 1 || height > Image::MaxSide ||
        (bitCount != 8 && bitCount != 24 && bitCount != 32))
    {
        return {};
    }
    const uint32 dataOffset = ReadLE32(headers + 10);
    if (dataOffset < HeadersSize || dataOffset > reader.size() - start)
    {
        return {};
    }
    Color palette[256];
    if (bitCount == 8 && !ReadPalette(reader, headers, dataOffset, palette))
    {
        return {};
    }
    // The data need not follow directly on the headers or the palette, so the position is set
    // explicitly for every depth.
    if (!reader.setPos(start + dataOffset))
    {
        return {};
    }

    const std::size_t stride = RowStride(static_cast<uint32>(width), bitCount);
    // A short file with large dimensions in its header is turned away here, before the image is
    // allocated.
    if (reader.size() - reader.getPos() < static_cast<int64>(stride * height))
    {
        return {};
    }
    // Every pixel is written below, or the image is dropped.
    Image image = Image::ForOverwrite(static_cast<uint32>(width), static_cast<uint32>(height));
    const auto convert = [&](const uint8* rows, Color* out, uint32 count)
    { return ConvertRows(rows, stride, bitCount, palette, out, image.width(), count); };
    if (!imageImpl::ReadStoredRows(reader, stride, signedHeight > 0, image, convert))
    {
        return {};
    }
    return image;
}

bool EncodeBMP(const Image& image, IWriter& writer)
{
    if (image.isEmpty())
    {
        return false;
    }
    const std::size_t stride = RowStride(image.width(), 24);
    const uint32 dataSize = static_cast<uint32>(stride * image.height());
    uint8 headers[HeadersSize] = {'B', 'M'};
    WriteLE32(headers + 2, HeadersSize + dataSize);
    WriteLE32(headers + 10, HeadersSize);
    WriteLE32(headers + 14, InfoHeaderSize);
    WriteLE32(headers + 18, image.width());
    WriteLE32(headers + 22, image.height());
    WriteLE16(headers + 26, 1);
    WriteLE16(headers + 28, 24);
    WriteLE32(headers + 34, dataSize);
    if (!WriteAll(writer, headers, HeadersSize))
    {
        return false;
    }
    // The bytes past 3 * width are never assigned again, so the padding is written as zeros in
    // every row.
    Array<uint8> row(stride, 0);
    // The positive height in the header means bottom-up storage, so the last image row goes out
    // first. A failed write returns false with the earlier bytes already handed to the writer.
    for (uint32 y = image.height(); y-- > 0;)
    {
        const Color* in = image[y];
        for (uint32 x = 0; x < image.width(); ++x)
        {
            row[3 * x] = in[x].b;
            row[3 * x + 1] = in[x].g;
            row[3 * x + 2] = in[x].r;
        }
        if (!WriteAll(writer, row.data(), stride))
        {
            return false;
        }
    }
    return true;
}

} // namespace sorv
