/*
 * Turns 24- and 32-bit true-colour pictures, stored plainly or in run-length packets, into an
 * Image, and writes an Image out as plain 32-bit rows. Decoding checks the header, moves the
 * reader to the pixels and fills the image through one row reader; run-length data is first
 * expanded in memory, which then stands in for the file as that reader's source. Red and blue
 * change places both ways, since the file stores blue first.
 */
#include "engine/image/TGACodec.hpp"

#include "engine/core/ByteArray.hpp"
#include "engine/image/ByteOrder.hpp"
#include "engine/image/PixelRows.hpp"
#include "engine/image/StoredRows.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sorv {

using imageImpl::ReadExactly;
using imageImpl::ReadLE16;
using imageImpl::WriteAll;
using imageImpl::WriteLE16;

namespace {

constexpr uint32 HeaderSize = 18;
constexpr uint8 TypeTrueColor = 2;
constexpr uint8 TypeTrueColorRLE = 10;
constexpr uint8 DescriptorTopDown = 0x20;

// Expands the packets into exactly out.size() bytes; false when the data
// ends early. A packet may run across rows.
bool ReadRunLength(IReader& reader, uint32 bytesPerPixel, Array<uint8>& out)
{
    // At worst every pixel is a packet of its own with one header byte.
    const int64 worstCase = static_cast<int64>(out.size() + out.size() / bytesPerPixel);
    // Capping at the worst case bounds the buffer by the picture's size, whatever follows the
    // pixels in the file: 10 pixels of 3 bytes give at most 30 + 10 = 40.
    const int64 remaining = std::min(reader.size() - reader.getPos(), worstCase);
    if (remaining <= 0)
    {
        return false;
    }
    Array<uint8> packed(static_cast<std::size_t>(remaining));
    if (!ReadExactly(reader, packed.data(), remaining))
    {
        return false;
    }
    std::size_t in = 0;
    std::size_t written = 0;
    while (written < out.size())
    {
        if (in >= packed.size())
        {
            return false;
        }
        const uint8 packet = packed[in++];
        // The low seven bits hold the pixel count less one: 0x00 is one stored pixel, 0xFF a run
        // of 128.
        const std::size_t count = std::size_t(packet & 0x7F) + 1;
        // A last packet that claims too many pixels is cut to fit: with 6 bytes left, a run of 4
        // three-byte pixels writes 6, not 12. That fills the output and ends the loop, so an input
        // position moved past the data is not used again.
        const std::size_t bytes = std::min(count * bytesPerPixel, out.size() - written);
        if (packet & 0x80)
        {
            // The position is at most packed.size() here, so the subtraction cannot wrap around.
            if (packed.size() - in < bytesPerPixel)
            {
                return false;
            }
            for (std::size_t i = 0; i < bytes; ++i)
            {
                // A run stores its pixel once; the remainder walks through that pixel's bytes
                // again for each copy.
                out[written + i] = packed[in + i % bytesPerPixel];
            }
            in += bytesPerPixel;
        }
        else
        {
            if (packed.size() - in < bytes)
            {
                return false;
            }
            std::memcpy(out.data() + written, packed.data() + in, bytes);
            in += count * bytesPerPixel;
        }
        written += bytes;
    }
    return true;
}

} // namespace

Image DecodeTGA(IReader& reader)
{
    uint8 header[HeaderSize];
    if (!ReadExactly(reader, header, HeaderSize))
    {
        return {};
    }
    const uint8 idLength = header[0];
    const uint8 colorMapType = header[1];
    const uint8 imageType = header[2];
    const uint32 colorMapLength = ReadLE16(header + 5);
    const uint32 colorMapEntryBits = header[7];
    const uint32 width = ReadLE16(header + 12);
    const uint32 height = ReadLE16(header + 14);
    const uint32 depth = header[16];
    const uint8 descriptor = header[17];
    // The sides are checked before any buffer size is computed from them.
    if ((imageType != TypeTrueColor && imageType != TypeTrueColorRLE) || (depth != 24 && depth != 32) || width == 0 ||
        height == 0 || width > Image::MaxSide || height > Image::MaxSide)
    {
        return {};
    }
    // A true-colour file may still carry a colour map; it is skipped.
    const int64 colorMapBytes = colorMapType == 1 ? int64(colorMapLength) * ((colorMapEntryBits + 7) / 8) : 0;
    // The ID text and the colour map lie between header and pixels. Entry sizes round up to whole
    // bytes: 256 entries of 15 bits take 512.
    if (!reader.setPos(reader.getPos() + idLength + colorMapBytes))
    {
        return {};
    }

    const uint32 bytesPerPixel = depth / 8;
    const std::size_t rowBytes = std::size_t(width) * bytesPerPixel;
    const bool topDown = (descriptor & DescriptorTopDown) != 0;
    // Run-length data is at least one header and one pixel per 128 pixels.
    const int64 minimumBytes = imageType == TypeTrueColorRLE ? int64(width) * height / 128 * (bytesPerPixel + 1)
                                                             : static_cast<int64>(rowBytes * height);
    // A header that promises more than the file holds is refused before the image is allocated. At
    // 640 x 480 and 24 bits, plain rows need 921600 bytes and run-length data at least 307200 /
    // 128 * 4 = 9600.
    if (reader.size() - reader.getPos() < minimumBytes)
    {
        return {};
    }
    // Every pixel is written below, or the image is dropped.
    Image image = Image::ForOverwrite(width, height);
    // Only 32-bit files keep a stored alpha; 24-bit pixels become opaque.
    const auto convert = [&](const uint8* rows, Color* out, uint32 count)
    {
        return bytesPerPixel == 4 ? imageImpl::BGRAToRGBA(rows, rowBytes, out, width, count, false)
                                  : imageImpl::BGRToRGBA(rows, rowBytes, out, width, count);
    };
    IReader* source = &reader;
    ByteArray expanded;
    if (imageType == TypeTrueColorRLE)
    {
        Array<uint8> pixels(rowBytes * height);
        if (!ReadRunLength(reader, bytesPerPixel, pixels))
        {
            return {};
        }
        // The expanded rows are then read like stored ones.
        expanded.create(std::move(pixels));
        source = &expanded;
    }
    // Rows count as bottom-up unless the descriptor bit is set, and the row reader then puts them
    // in image order.
    if (!imageImpl::ReadStoredRows(*source, rowBytes, !topDown, image, convert))
    {
        return {};
    }
    return image;
}

bool EncodeTGA(const Image& image, IWriter& writer)
{
    if (image.isEmpty())
    {
        return false;
    }
    // The fields left at zero say that there is no ID text and no colour map, so the pixels follow
    // the header directly.
    uint8 header[HeaderSize] = {};
    header[2] = TypeTrueColor;
    WriteLE16(header + 12, image.width());
    WriteLE16(header + 14, image.height());
    header[16] = 32;
    header[17] = DescriptorTopDown;
    if (!WriteAll(writer, header, HeaderSize))
    {
        return false;
    }
    // One row's buffer is reused for the whole image. When a write fails, the rows before it have
    // already gone to the writer.
    Array<uint8> row(std::size_t(image.width()) * 4);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        const Color* in = image[y];
        for (uint32 x = 0; x < image.width(); ++x)
        {
            row[4 * x] = in[x].b;
            row[4 * x + 1] = in[x].g;
            row[4 * x + 2] = in[x].r;
            row[4 * x + 3] = in[x].a;
        }
        if (!WriteAll(writer, row.data(), row.size()))
        {
            return false;
        }
    }
    return true;
}

} // namespace sorv
