/*
 * Reads the first level of a DDS file into an 8-bit RGBA image and writes images or raw texels
 * back as DDS. Decode checks the header, works out the bytes of the level from the format number,
 * and then passes the reader on, standing at the first pixel byte, to a block decoder, a per-texel
 * converter or a direct read. Encode goes the other way: header first, then the pixels as they are
 * or block rows packed by the BC encoders. Both work through one row of texels or blocks at a
 * time, so the buffers stay small, and a short read or write ends the work with a failure.
 */
#include "engine/image/ddsIO.hpp"

#include "engine/core/Logger.hpp"
#include "engine/image/BCBlock.hpp"
#include "engine/image/ByteOrder.hpp"
#include "engine/image/ChannelConversion.hpp"
#include "engine/image/DDSHeader.hpp"

#include <algorithm>
#include <cstring>

namespace sorv::ddsIO {

using imageImpl::FloatToByte;
using imageImpl::HalfToFloat;
using imageImpl::ReadExactly;
using imageImpl::ReadLE16;
using imageImpl::ReadLE32;
using imageImpl::WriteAll;

namespace {

// Message-table line logged when a BC format is asked for sides that are not multiples of 4.
constexpr uint32 MessageBCNeedsMultipleOf4 = 94;

// The bits are assembled from little-endian bytes and then copied into the float, so `p` needs no
// alignment and the host's byte order does not matter.
float ReadFloat(const uint8* p)
{
    const uint32 bits = ReadLE32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint8 HalfToByte(const uint8* p)
{
    return FloatToByte(HalfToFloat(ReadLE16(p)));
}

Color FromRGBA32F(const uint8* p)
{
    return Color(FloatToByte(ReadFloat(p)), FloatToByte(ReadFloat(p + 4)), FloatToByte(ReadFloat(p + 8)),
                 FloatToByte(ReadFloat(p + 12)));
}

Color FromRGBA16F(const uint8* p)
{
    return Color(HalfToByte(p), HalfToByte(p + 2), HalfToByte(p + 4), HalfToByte(p + 6));
}

Color FromRG32F(const uint8* p)
{
    return Color(FloatToByte(ReadFloat(p)), FloatToByte(ReadFloat(p + 4)), 255, 255);
}

Color FromRG16F(const uint8* p)
{
    return Color(HalfToByte(p), HalfToByte(p + 2), 255, 255);
}

// Keeps the high byte of each little-endian 16-bit channel and drops the low one: the bytes FF 80
// hold 0x80FF and give 128.
Color FromRG16Unorm(const uint8* p)
{
    return Color(p[1], p[3], 255, 255);
}

Color FromR32F(const uint8* p)
{
    return Color(FloatToByte(ReadFloat(p)), 255, 255, 255);
}

Color FromR16F(const uint8* p)
{
    return Color(HalfToByte(p), 255, 255, 255);
}

// Red lies in the top five bits, green in the middle six and blue in the low five. Each is
// stretched to 0..255 and truncated, not rounded: a red of 16 gives 16 * 255 / 31 = 131.6, stored
// as 131.
Color FromB5G6R5(const uint8* p)
{
    const uint16 v = ReadLE16(p);
    const auto scale = [](uint32 value, double maximum) { return static_cast<uint8>(value * (255.0 / maximum)); };
    return Color(scale(v >> 11, 31), scale((v >> 5) & 0x3F, 63), scale(v & 0x1F, 31), 255);
}

Color FromRGBA8(const uint8* p)
{
    return Color(p[0], p[1], p[2], p[3]);
}

Color FromBGRA8(const uint8* p)
{
    return Color(p[2], p[1], p[0], p[3]);
}

// The fourth byte is ignored and the pixel made opaque, which is the only difference from
// FromBGRA8.
Color FromBGRX8(const uint8* p)
{
    return Color(p[2], p[1], p[0], 255);
}

// One uncompressed format: its number in the file, the bytes a texel takes there and the function
// that turns those bytes into a Color. The converter must not read past `bytesPerPixel`, since the
// last texel of a row ends the buffer.
struct TexelFormat
{
    uint32 dxgiFormat;
    uint32 bytesPerPixel;
    Color (*convert)(const uint8*);
};

// LevelBytes and Decode both search this table, so an entry added here is at once accepted and
// decoded. Each format number may appear only once. The converter of 28 is not reached from
// Decode, which reads that format directly, but its entry is still needed for the size.
constexpr TexelFormat TexelFormats[] = {
    {2, 16, FromRGBA32F}, {10, 8, FromRGBA16F},   {16, 8, FromRG32F}, {28, 4, FromRGBA8},
    {34, 4, FromRG16F},   {35, 4, FromRG16Unorm}, {41, 4, FromR32F},  {54, 2, FromR16F},
    {85, 2, FromB5G6R5},  {87, 4, FromBGRA8},     {88, 4, FromBGRX8},
};

// Bytes of the first level of a format we convert; 0 for any other format.
int64 LevelBytes(uint32 dxgiFormat, uint32 width, uint32 height)
{
    // Partial blocks count as whole ones: a side of 5 gives (5 + 3) / 4 = 2 blocks, so a 5 x 5
    // image in BC1 takes 2 * 2 * 8 = 32 bytes. The product is formed in 64 bits.
    const int64 blocks = int64((width + 3) / 4) * ((height + 3) / 4);
    switch (dxgiFormat)
    {
    case 71:
        return blocks * 8;
    case 74:
    case 77:
        return blocks * 16;
    }
    for (const TexelFormat& format : TexelFormats)
    {
        if (format.dxgiFormat == dxgiFormat)
        {
            return int64(width) * height * format.bytesPerPixel;
        }
    }
    return 0;
}

enum class BlockKind
{
    BC1,
    BC2,
    BC3
};

// Reads and converts row by row, taking the rows as tightly packed, with no padding between them.
// On a short read the rows already converted stay in `image`, and Decode discards it.
bool DecodeTexels(IReader& reader, const TexelFormat& format, Image& image)
{
    const std::size_t rowBytes = std::size_t(image.width()) * format.bytesPerPixel;
    Array<uint8> row(rowBytes);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        if (!ReadExactly(reader, row.data(), static_cast<int64>(rowBytes)))
        {
            return false;
        }
        Color* out = image[y];
        for (uint32 x = 0; x < image.width(); ++x)
        {
            out[x] = format.convert(row.data() + std::size_t(x) * format.bytesPerPixel);
        }
    }
    return true;
}

// Sides that are not multiples of 4 are stored as whole blocks; the blocks
// are clipped at the image edge.
bool DecodeBlocks(IReader& reader, BlockKind kind, Image& image)
{
    // A BC1 block is 8 bytes of colour; BC2 and BC3 put 8 bytes of alpha in front of the same
    // colour part.
    const uint32 blockBytes = kind == BlockKind::BC1 ? 8 : 16;
    const uint32 blocksX = (image.width() + 3) / 4;
    const uint32 blocksY = (image.height() + 3) / 4;
    Array<uint8> blockRow(std::size_t(blocksX) * blockBytes);
    bc::BlockPixels pixels{};
    for (uint32 by = 0; by < blocksY; ++by)
    {
        if (!ReadExactly(reader, blockRow.data(), static_cast<int64>(blockRow.size())))
        {
            return false;
        }
        for (uint32 bx = 0; bx < blocksX; ++bx)
        {
            const uint8* block = blockRow.data() + std::size_t(bx) * blockBytes;
            switch (kind)
            {
            case BlockKind::BC1:
                bc::DecodeColor(block, pixels);
                // BC1 images come out opaque: alpha is overwritten after the colours are decoded.
                for (auto& p : pixels)
                {
                    p[3] = 255;
                }
                break;
            case BlockKind::BC2:
                bc::DecodeExplicitAlpha(block, pixels);
                bc::DecodeColor(block + 8, pixels);
                break;
            case BlockKind::BC3:
                bc::DecodeInterpolatedAlpha(block, pixels);
                bc::DecodeColor(block + 8, pixels);
                break;
            }
            // At the right and bottom edges only part of a block is copied: with a width of 6 the
            // second block shows min(4, 6 - 4) = 2 columns. The unsigned subtraction cannot wrap,
            // because the block counts keep 4 * bx and 4 * by below the sides.
            const uint32 visibleW = std::min(4u, image.width() - 4 * bx);
            const uint32 visibleH = std::min(4u, image.height() - 4 * by);
            for (uint32 y = 0; y < visibleH; ++y)
            {
                Color* out = image[4 * by + y] + 4 * bx;
                for (uint32 x = 0; x < visibleW; ++x)
                {
                    const uint8* p = pixels[4 * y + x];
                    out[x] = Color(p[0], p[1], p[2], p[3]);
                }
            }
        }
    }
    return true;
}

// Copies a 4 x 4 square into the row-major order the encoders take. It does not clip, so the whole
// block must lie inside the image; Encode ensures this by refusing sides that are not multiples of
// 4.
void GatherBlock(const Image& image, uint32 bx, uint32 by, bc::BlockPixels& pixels)
{
    for (uint32 y = 0; y < 4; ++y)
    {
        const Color* row = image[4 * by + y] + 4 * bx;
        for (uint32 x = 0; x < 4; ++x)
        {
            uint8* p = pixels[4 * y + x];
            p[0] = row[x].r;
            p[1] = row[x].g;
            p[2] = row[x].b;
            p[3] = row[x].a;
        }
    }
}

bool EncodeBlocks(const Image& image, IWriter& writer, DDSFormat format)
{
    const uint32 blockBytes = format == DDSFormat::BC1 ? 8 : 16;
    const uint32 blocksX = image.width() / 4;
    Array<uint8> blockRow(std::size_t(blocksX) * blockBytes);
    bc::BlockPixels pixels{};
    for (uint32 by = 0; by < image.height() / 4; ++by)
    {
        for (uint32 bx = 0; bx < blocksX; ++bx)
        {
            uint8* block = blockRow.data() + std::size_t(bx) * blockBytes;
            GatherBlock(image, bx, by, pixels);
            if (format == DDSFormat::BC2)
            {
                // The alpha half comes first, and moving `block` on by 8 puts the colours in the
                // second half, the order DecodeBlocks reads. For BC1 the pointer stays at the
                // start of its 8-byte block.
                bc::EncodeExplicitAlpha(pixels, block);
                block += 8;
            }
            else if (format == DDSFormat::BC3)
            {
                bc::EncodeInterpolatedAlpha(pixels, block);
                block += 8;
            }
            bc::EncodeColor(pixels, block);
        }
        if (!WriteAll(writer, blockRow.data(), blockRow.size()))
        {
            return false;
        }
    }
    return true;
}

} // namespace

Image Decode(IReader& reader)
{
    uint8 header[HeaderSize];
    if (!ReadExactly(reader, header, HeaderSize) || ReadLE32(header) != FourCC('D', 'D', 'S', ' '))
    {
        return {};
    }
    uint8 extension[ExtensionSize];
    const bool hasExtension = HasExtension(header);
    if (hasExtension && !ReadExactly(reader, extension, ExtensionSize))
    {
        return {};
    }
    // The extension array is filled only when the header announces one; otherwise null is passed,
    // so its uninitialised bytes are never read.
    const auto layout = ParseHeader(header, hasExtension ? extension : nullptr);
    if (!layout || layout->width == 0 || layout->height == 0 || layout->width > Image::MaxSide ||
        layout->height > Image::MaxSide)
    {
        return {};
    }
    // Unconverted formats and files too short for their first level are
    // refused before the image is allocated.
    const int64 levelBytes = LevelBytes(layout->dxgiFormat, layout->width, layout->height);
    // Zero stands for a format that is not converted. The comparison uses the bytes left after the
    // headers, so a header claiming a huge picture in a short file costs no allocation.
    if (levelBytes == 0 || reader.size() - reader.getPos() < levelBytes)
    {
        return {};
    }
    Image image(layout->width, layout->height);
    bool decoded = false;
    switch (layout->dxgiFormat)
    {
    case 71:
        decoded = DecodeBlocks(reader, BlockKind::BC1, image);
        break;
    case 74:
        decoded = DecodeBlocks(reader, BlockKind::BC2, image);
        break;
    case 77:
        decoded = DecodeBlocks(reader, BlockKind::BC3, image);
        break;
    case 28:
        // Stored in the image's own layout: read straight into the pixels.
        decoded = ReadExactly(reader, image.data(), static_cast<int64>(image.pixelCount() * sizeof(Color)));
        break;
    default:
        // The search goes on after a match, which is harmless only while the format numbers in the
        // table are unique; a second match would read further rows over the decoded ones.
        for (const TexelFormat& format : TexelFormats)
        {
            if (format.dxgiFormat == layout->dxgiFormat)
            {
                decoded = DecodeTexels(reader, format, image);
            }
        }
        break;
    }
    if (!decoded)
    {
        return {};
    }
    return image;
}

bool Encode(const Image& image, IWriter& writer, DDSFormat format)
{
    if (image.isEmpty())
    {
        return false;
    }
    // Everything but RGBA8 counts as block-compressed here, even a value outside the enum; the
    // switch below refuses such a value before a byte is written.
    const bool blockCompressed = format != DDSFormat::RGBA8;
    if (blockCompressed && (image.width() % 4 != 0 || image.height() % 4 != 0))
    {
        Logger::WriteMessage(LogLevel::Fail, MessageBCNeedsMultipleOf4);
        return false;
    }
    // RGBA8 keeps this description, which has no FourCC; the block formats replace it with theirs,
    // where DXT3 names BC2 and DXT5 names BC3.
    WrittenPixelFormat pixelFormat{0x41, 0, true};
    switch (format)
    {
    case DDSFormat::RGBA8:
        break;
    case DDSFormat::BC1:
        pixelFormat = {5, FourCC('D', 'X', 'T', '1'), false};
        break;
    case DDSFormat::BC2:
        pixelFormat = {5, FourCC('D', 'X', 'T', '3'), false};
        break;
    case DDSFormat::BC3:
        pixelFormat = {5, FourCC('D', 'X', 'T', '5'), false};
        break;
    default:
        return false;
    }
    const auto header = MakeHeader(image.width(), image.height(), pixelFormat);
    if (!WriteAll(writer, header.data(), header.size()))
    {
        return false;
    }
    if (!blockCompressed)
    {
        return WriteAll(writer, image.data(), image.pixelCount() * sizeof(Color));
    }
    return EncodeBlocks(image, writer, format);
}

namespace detail {

bool EncodeTexels(uint32 fourCC, const void* texels, std::size_t texelCount, std::size_t texelSize, uint32 width,
                  uint32 height, IWriter& writer)
{
    // The product is formed in std::size_t, so it does not wrap at 32 bits on a 64-bit build. The
    // check also keeps the write below from running past the caller's texels.
    if (texelCount != std::size_t(width) * height)
    {
        return false;
    }
    const auto header = MakeHeader(width, height, {4, fourCC, false});
    // The texels are written only after the header went out whole. A failure leaves what was
    // already written in the writer.
    return WriteAll(writer, header.data(), header.size()) &&
           WriteAll(writer, texels, std::size_t(width) * height * texelSize);
}

} // namespace detail

} // namespace sorv::ddsIO
