/*
 * Checks DDS reading and writing from the smallest part up: single compressed blocks, then number
 * conversion, then whole files. Input files are put together in memory: a Header of plain fields
 * goes through MakeHeader, Append joins the texel or block bytes to it, and Decode hands the
 * result to ddsIO::Decode. Writing is tested by encoding into a MemoryWriter and passing its bytes
 * through the same Decode. The tests share no changing state. Expected colours are exact where the
 * arithmetic is fixed, and get a tolerance where block encoding has to lose detail.
 */
#include "engine/image/BCBlock.hpp"
#include "engine/image/ChannelConversion.hpp"
#include "engine/image/DDSHeader.hpp"
#include "engine/image/ddsIO.hpp"

#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"

#include "tests/image/support/Fixtures.hpp"
#include "tests/image/support/ImageSamples.hpp"
#include "tests/image/support/TestStreams.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace sorv {
namespace {

using test::AppendLE16;
using test::AppendLE32;
using test::Bytes;
using test::CloseImage;
using test::SameImage;
using test::TakeBytes;

// The defaults describe a valid 4 x 4 image with 32 bits a texel, so a test changes just the
// fields it is about. Pitch and depth have no field here, because MakeHeader writes both as zero.
struct Header
{
    uint32 width = 4;
    uint32 height = 4;
    uint32 flags = 0x1007;
    uint32 mipCount = 0;
    uint32 pixelFlags = 0x41;
    uint32 fourCC = 0;
    uint32 bits = 32;
    // The order is red, green, blue, alpha. Texels are little-endian, so the mask 0xFF picks the
    // first byte in the file.
    uint32 masks[4] = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    uint32 caps2 = 0;
    // The size leaves out the four-byte signature: 4 + 124 gives the 128 bytes that MakeHeader
    // returns.
    uint32 headerSize = 124;
};

// Fields are placed by appending them in file order, so adding or moving one shifts what follows
// it up to the next resize. The two resizes pin the pixel format to offset 76 and the end to 128.
Bytes MakeHeader(const Header& h)
{
    Bytes out = {'D', 'D', 'S', ' '};
    AppendLE32(out, h.headerSize);
    AppendLE32(out, h.flags);
    // The format stores height before width, the reverse of the struct.
    AppendLE32(out, h.height);
    AppendLE32(out, h.width);
    AppendLE32(out, 0);
    AppendLE32(out, 0);
    AppendLE32(out, h.mipCount);
    // The signature and seven values make 32 bytes so far. The zeros up to 76 fill the 11 reserved
    // words.
    out.resize(76, 0);
    AppendLE32(out, 32);
    AppendLE32(out, h.pixelFlags);
    AppendLE32(out, h.fourCC);
    AppendLE32(out, h.bits);
    for (const uint32 mask : h.masks)
    {
        AppendLE32(out, mask);
    }
    AppendLE32(out, 0x1000);
    AppendLE32(out, h.caps2);
    // caps2 ends at offset 116, and the zeros after it bring the header to its full length. Texel
    // data must start at exactly 128.
    out.resize(128, 0);
    return out;
}

// Flag 4 says that the four-character code names the format. Bits and masks are cleared so that
// the code is the one thing describing the texels.
Header FourCCHeader(uint32 fourCC)
{
    Header h;
    h.pixelFlags = 4;
    h.fourCC = fourCC;
    h.bits = 0;
    std::memset(h.masks, 0, sizeof(h.masks));
    return h;
}

// Five more values follow the 128-byte header, so the texels of such a file start at 148. The
// array size among them is 1, for a single image.
Bytes DX10Header(uint32 dxgiFormat, uint32 dimension, uint32 width = 4, uint32 height = 4)
{
    Header h = FourCCHeader(ddsIO::FourCC('D', 'X', '1', '0'));
    h.width = width;
    h.height = height;
    Bytes out = MakeHeader(h);
    for (const uint32 value : {dxgiFormat, dimension, 0u, 1u, 0u})
    {
        AppendLE32(out, value);
    }
    return out;
}

// The bytes are taken by value: a test can decode a buffer it still needs, while a temporary is
// moved through without a copy.
Image Decode(Bytes bytes)
{
    ByteArray reader(std::move(bytes));
    return ddsIO::Decode(reader);
}

Bytes Append(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The bit pattern is copied unchanged. Converting the value instead would turn 0.5 into 0, and a
// NaN could not be written at all.
void AppendFloat(Bytes& out, float value)
{
    uint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    AppendLE32(out, bits);
}

TEST(BCBlock, ColorPartDecodesFourAndThreeColourModes)
{
    // colour0 red > colour1 blue: two interpolated thirds.
    uint8 block[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
    bc::BlockPixels pixels{};
    // The index byte 0b11100100 is read from its low bits upwards, which gives pixels 0 to 3 the
    // entries 0, 1, 2 and 3.
    bc::DecodeColor(block, pixels);
    const auto rgb = [&](int i) { return std::array<int, 3>{pixels[i][0], pixels[i][1], pixels[i][2]}; };
    // A full five-bit channel, 31, comes out as 31 * 8 = 248 and not 255. The thirds round to
    // nearest: 2 * 248 / 3 = 165.3 gives 165, and 248 / 3 = 82.7 gives 83.
    EXPECT_EQ(rgb(0), (std::array<int, 3>{248, 0, 0}));
    EXPECT_EQ(rgb(1), (std::array<int, 3>{0, 0, 248}));
    EXPECT_EQ(rgb(2), (std::array<int, 3>{165, 0, 83}));
    EXPECT_EQ(rgb(3), (std::array<int, 3>{83, 0, 165}));

    // colour0 <= colour1: entry 2 is the midpoint and entry 3 black.
    uint8 threeColour[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
    // The same two endpoints in the other order are enough to change the mode, since nothing else
    // in the block selects it.
    bc::DecodeColor(threeColour, pixels);
    EXPECT_EQ(rgb(2), (std::array<int, 3>{124, 0, 124}));
    EXPECT_EQ(rgb(3), (std::array<int, 3>{0, 0, 0}));
}

TEST(BCBlock, AlphaPartsDecode)
{
    bc::BlockPixels pixels{};
    const uint8 explicitAlpha[8] = {0x8F, 0, 0, 0, 0, 0, 0, 0};
    // Each pixel has four bits, low half of the byte first, scaled by 17: 0xF gives 255 and 0x8
    // gives 136.
    bc::DecodeExplicitAlpha(explicitAlpha, pixels);
    EXPECT_EQ(pixels[0][3], 255);
    EXPECT_EQ(pixels[1][3], 136);
    EXPECT_EQ(pixels[2][3], 0);

    // Codes of the first pixels: 0, 1, 2, 7 in 3-bit fields.
    const uint64 codes = 0 | (1 << 3) | (2 << 6) | (7 << 9);
    // Both blocks carry the same codes, and only the order of the endpoints differs. A larger
    // first endpoint selects six interpolated values, otherwise there are four, and codes 6 and 7
    // stand for 0 and 255.
    uint8 eight[8] = {200, 60};
    uint8 six[8] = {60, 200};
    for (int i = 0; i < 6; ++i)
    {
        // The codes form one little-endian number of 48 bits after the two endpoints. Here it is
        // 0x0E88, so the first bytes are 0x88 and 0x0E.
        eight[2 + i] = six[2 + i] = static_cast<uint8>(codes >> (8 * i));
    }
    bc::DecodeInterpolatedAlpha(eight, pixels);
    EXPECT_EQ(pixels[0][3], 200);
    EXPECT_EQ(pixels[1][3], 60);
    // With 200 and 60, code 2 gives 1260 / 7 = 180 and code 7 gives 560 / 7 = 80. In the other
    // block code 2 gives 440 / 5 = 88.
    EXPECT_EQ(pixels[2][3], (6 * 200 + 1 * 60) / 7);
    EXPECT_EQ(pixels[3][3], (1 * 200 + 6 * 60) / 7);
    bc::DecodeInterpolatedAlpha(six, pixels);
    EXPECT_EQ(pixels[2][3], (4 * 60 + 1 * 200) / 5);
    EXPECT_EQ(pixels[3][3], 255);
}

TEST(BCBlock, OneColourBlockDiffersOnlyInBit0x20)
{
    bc::BlockPixels pixels;
    for (auto& p : pixels)
    {
        p[0] = 100, p[1] = 150, p[2] = 200, p[3] = 255;
    }
    uint8 block[8];
    bc::EncodeColor(pixels, block);
    const uint16 c0 = static_cast<uint16>(block[0] | (block[1] << 8));
    const uint16 c1 = static_cast<uint16>(block[2] | (block[3] << 8));
    // 0x20 is the lowest green bit of a 5:6:5 colour, the smallest step that keeps the endpoints
    // apart. Equal endpoints would select the three-colour mode, in which index 3 is black.
    EXPECT_EQ(c0 ^ c1, 0x20);
    EXPECT_GT(c0, c1);
    bc::BlockPixels decoded{};
    bc::DecodeColor(block, decoded);
    EXPECT_NEAR(decoded[5][0], 100, 8);
    EXPECT_NEAR(decoded[5][1], 150, 8);
    EXPECT_NEAR(decoded[5][2], 200, 8);
}

TEST(BCBlock, ColourBlocksRoundTripAlongTheirAxis)
{
    using Channels = std::array<int, 3>;
    // Every ramp stays within 0 to 255 for i up to 15, so the casts to uint8 below do not wrap.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char* name;
        Channels (*pixel)(int i);
    } cases[] = {
        {"red rising",
         [](int i) {
             return Channels{40 + 6 * i, 90, 30 + 2 * i};
         }},
        // Green spans most, red falls: the first endpoint packs below the
        // second, so the endpoints and indices are swapped.
        {"green rising, red falling",
         [](int i) {
             return Channels{200 - 3 * i, 10 + 6 * i, 60};
         }},
        {"blue rising",
         [](int i) {
             return Channels{128, 128 - 2 * i, 5 + 6 * i};
         }},
        // Bright values push the least-squares sums past 32 bits.
        {"bright",
         [](int i) {
             return Channels{160 + 6 * i, 255 - 3 * i, 250};
         }},
    };
    for (const auto& c : cases)
    {
        bc::BlockPixels pixels;
        for (int i = 0; i < 16; ++i)
        {
            const Channels rgb = c.pixel(i);
            pixels[i][0] = static_cast<uint8>(rgb[0]);
            pixels[i][1] = static_cast<uint8>(rgb[1]);
            pixels[i][2] = static_cast<uint8>(rgb[2]);
            pixels[i][3] = 255;
        }
        uint8 block[8];
        bc::EncodeColor(pixels, block);
        bc::BlockPixels decoded{};
        bc::DecodeColor(block, decoded);
        for (int i = 0; i < 16; ++i)
        {
            for (int ch = 0; ch < 3; ++ch)
            {
                // The widest channel spans 90, so four entries at even distances lie 30 apart and
                // a pixel is up to 15 from the nearest. Cutting a channel to five bits can cost
                // another 7, which still fits in 24.
                EXPECT_NEAR(decoded[i][ch], pixels[i][ch], 24) << c.name << ", pixel " << i << " channel " << ch;
            }
        }
    }
}

TEST(BCBlock, InterpolatedAlphaOfFlatBlocksKeepsTheValue)
{
    for (const uint8 alpha : {uint8(0), uint8(77), uint8(255)})
    {
        bc::BlockPixels pixels{};
        for (auto& p : pixels)
        {
            p[3] = alpha;
        }
        uint8 block[8];
        bc::EncodeInterpolatedAlpha(pixels, block);
        // A larger first endpoint keeps the block in the mode with six interpolated values. The
        // encoder therefore cannot write a flat value twice: for alpha 0 the first endpoint is at
        // least 1, and for 255 the second is at most 254.
        EXPECT_GT(block[0], block[1]);
        bc::BlockPixels decoded{};
        bc::DecodeInterpolatedAlpha(block, decoded);
        EXPECT_EQ(decoded[7][3], alpha);
    }
}

TEST(ChannelConversion, FloatsClampAndNaNIsZero)
{
    EXPECT_EQ(imageImpl::FloatToByte(0.0f), 0);
    // Scaling truncates: 0.5 * 255 = 127.5 gives 127. The value 1.004 scales to 256.02, which
    // would wrap to 0 in a byte if it were not clamped.
    EXPECT_EQ(imageImpl::FloatToByte(0.5f), 127);
    EXPECT_EQ(imageImpl::FloatToByte(1.0f), 255);
    EXPECT_EQ(imageImpl::FloatToByte(1.004f), 255);
    EXPECT_EQ(imageImpl::FloatToByte(-0.2f), 0);
    EXPECT_EQ(imageImpl::FloatToByte(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(imageImpl::FloatToByte(std::numeric_limits<float>::infinity()), 255);

    EXPECT_EQ(imageImpl::HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(imageImpl::HalfToFloat(0xC000), -2.0f);
    EXPECT_EQ(imageImpl::HalfToFloat(0x3800), 0.5f);
    // The smallest subnormal half has no implicit leading one and stands for 2 to the power -24.
    EXPECT_EQ(imageImpl::HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isinf(imageImpl::HalfToFloat(0x7C00)));
    // A NaN compares unequal even to itself, so it needs isnan where the others use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(imageImpl::HalfToFloat(0x7E00)));
}

TEST(DDS, RejectedHeadersGiveEmptyImages)
{
    Header cube;
    // The full set 0xFE00 is the cube map bit 0x200 and six face bits. Clearing 0x400 leaves five
    // faces.
    cube.caps2 = 0xFE00 & ~0x400u;
    Header mips;
    mips.mipCount = 16;
    Header badSize;
    badSize.headerSize = 100;
    Header tooWide;
    tooWide.width = 8193;
    Header unknownMasks;
    unknownMasks.masks[0] = 0xF0;
    Header zeroWidth;
    zeroWidth.width = 0;
    // This is exactly one 4 x 4 image of 32-bit texels, so the default header with these 64 bytes
    // is complete. The truncated cases each stop one byte short: 63 of 64, 127 of 128 and 7 of 8.
    const Bytes pixels(4 * 4 * 4, 0x80);
    const Bytes fullHeader = MakeHeader(Header{});
    const std::pair<const char*, Bytes> cases[] = {
        {"cube map missing a face", Append(MakeHeader(cube), pixels)},
        {"16 mip levels", Append(MakeHeader(mips), pixels)},
        {"header size 100", Append(MakeHeader(badSize), pixels)},
        {"8193 wide", Append(MakeHeader(tooWide), pixels)},
        {"unknown masks", Append(MakeHeader(unknownMasks), pixels)},
        {"zero width", Append(MakeHeader(zeroWidth), pixels)},
        {"DX10 palette format 113", Append(DX10Header(113, 3), pixels)},
        {"DX10 dimension 5", Append(DX10Header(28, 5), pixels)},
        {"DX10 unconverted R10G10B10A2", Append(DX10Header(24, 3), pixels)},
        {"truncated pixels", Append(MakeHeader(Header{}), Bytes(63, 0))},
        {"truncated header", Bytes(fullHeader.begin(), fullHeader.begin() + 127)},
        {"truncated BC1 blocks", Append(MakeHeader(FourCCHeader(ddsIO::FourCC('D', 'X', 'T', '1'))), Bytes(7, 0))},
    };
    for (const auto& [name, bytes] : cases)
    {
        EXPECT_TRUE(Decode(bytes).isEmpty()) << name;
    }

    Header allFaces;
    allFaces.caps2 = 0x200 | 0xFE00;
    // A complete cube map is accepted when the data for its six faces is there, 384 bytes in all.
    EXPECT_FALSE(Decode(Append(MakeHeader(allFaces), Bytes(4 * 4 * 4 * 6, 0x80))).isEmpty());
    // The same DX10 header with format 28 and dimension 3 decodes, which ties the DX10 rejections
    // above to the one value each of them changes.
    EXPECT_FALSE(Decode(Append(DX10Header(28, 3), pixels)).isEmpty());
}

TEST(DDS, UncompressedLayoutsConvert)
{
    const auto decodeOne = [](const Header& h, const Bytes& texel)
    {
        Header one = h;
        one.width = 1;
        one.height = 1;
        const Image image = Decode(Append(MakeHeader(one), texel));
        // An empty image has no texel to index, so a failed decode returns a colour that none of
        // the expectations below uses.
        return image.isEmpty() ? Color(1, 2, 3, 4) : image[0][0];
    };
    Header bgra;
    bgra.masks[0] = 0xFF0000, bgra.masks[2] = 0xFF;
    Header bgrx = bgra;
    // A mask of zero means that the channel is absent, and an absent channel reads as 255. The
    // rg16 and r32f cases rely on the same rule.
    bgrx.masks[3] = 0;
    Header b5g6r5;
    b5g6r5.bits = 16;
    b5g6r5.masks[0] = 0xF800, b5g6r5.masks[1] = 0x07E0, b5g6r5.masks[2] = 0x001F, b5g6r5.masks[3] = 0;
    Header rg16;
    rg16.masks[0] = 0xFFFF, rg16.masks[1] = 0xFFFF0000, rg16.masks[2] = 0, rg16.masks[3] = 0;

    EXPECT_EQ(decodeOne(Header{}, {10, 20, 30, 40}), Color(10, 20, 30, 40));
    EXPECT_EQ(decodeOne(bgra, {10, 20, 30, 40}), Color(30, 20, 10, 40));
    EXPECT_EQ(decodeOne(bgrx, {10, 20, 30, 40}), Color(30, 20, 10, 255));
    // 5:6:5 bits 10000 100000 00001 scale by 255/31 and 255/63, truncated.
    EXPECT_EQ(decodeOne(b5g6r5, {0x01, 0x84}), Color(131, 129, 8, 255));
    // The 16-bit values are 0x1234 and 0x5678, and scaling them to eight bits leaves 0x12 and
    // 0x56.
    EXPECT_EQ(decodeOne(rg16, {0x34, 0x12, 0x78, 0x56}), Color(0x12, 0x56, 255, 255));

    Bytes rgba32f;
    for (const float v : {0.5f, 1.004f, std::numeric_limits<float>::quiet_NaN(), -1.0f})
    {
        AppendFloat(rgba32f, v);
    }
    // These formats are named by a number in the four-character field instead of letters. The
    // floats pass through the clamping tested above, so NaN and -1 both become 0.
    EXPECT_EQ(decodeOne(FourCCHeader(116), rgba32f), Color(127, 255, 0, 0));
    Bytes rgba16f;
    for (const uint32 half : {0x3C00u, 0x3800u, 0x7E00u, 0x0000u})
    {
        AppendLE16(rgba16f, half);
    }
    EXPECT_EQ(decodeOne(FourCCHeader(113), rgba16f), Color(255, 127, 0, 0));
    Bytes r32f;
    AppendFloat(r32f, 0.25f);
    EXPECT_EQ(decodeOne(FourCCHeader(114), r32f), Color(63, 255, 255, 255));
}

TEST(DDS, BlockFormatsKeepAlphaAndClipAtTheEdge)
{
    // One BC2 block: explicit alpha 0xF for the first pixel, 0x8 for the second.
    Bytes bc2 = MakeHeader(FourCCHeader(ddsIO::FourCC('D', 'X', 'T', '3')));
    bc2.insert(bc2.end(), {0x8F, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0});
    const Image image = Decode(bc2);
    ASSERT_EQ(image.width(), 4u);
    // The index bytes are zero, so the pixels share the first endpoint, 0xF800, and differ in
    // alpha alone.
    EXPECT_EQ(image[0][0], Color(248, 0, 0, 255));
    EXPECT_EQ(image[0][1], Color(248, 0, 0, 136));

    // A 6 x 2 BC1 file is stored as 2 x 1 blocks.
    Header wide = FourCCHeader(ddsIO::FourCC('D', 'X', 'T', '1'));
    wide.width = 6;
    wide.height = 2;
    Bytes bc1 = MakeHeader(wide);
    bc1.insert(bc1.end(), {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF});
    const Image clipped = Decode(bc1);
    ASSERT_EQ(clipped.width(), 6u);
    // Column 3 is the last one of the first block and column 5 the second one of the next. Columns
    // 6 and 7 and rows 2 and 3 are stored but lie outside the image.
    EXPECT_EQ(clipped[1][3], Color(248, 0, 0, 255));
    EXPECT_EQ(clipped[1][5], Color(0, 0, 0, 255)) << "index 3 of a three-colour block is opaque black";
}

// Within each 4 x 4 block the colours lie on one line, as block compression assumes.
Image BlockFriendly(uint32 width, uint32 height)
{
    Image image(width, height);
    for (uint32 y = 0; y < height; ++y)
    {
        for (uint32 x = 0; x < width; ++x)
        {
            // At 16 x 8 the largest t is 15 * 13 + 7 * 3 = 216. A much larger image would wrap
            // past 255 and put a jump inside a block, which takes its colours off the line.
            const uint8 t = static_cast<uint8>(x * 13 + y * 3);
            image[y][x] = Color(t, static_cast<uint8>(255 - t), static_cast<uint8>(t / 2 + 40),
                                static_cast<uint8>(255 - (x * 11 + y * 5)));
        }
    }
    return image;
}

TEST(DDS, RoundTrips)
{
    const Image source = BlockFriendly(16, 8);
    const struct
    {
        DDSFormat format;
        int tolerance;
        std::size_t size;
    } cases[] = {
        {DDSFormat::RGBA8, 0, 128 + 16 * 8 * 4},
        {DDSFormat::BC1, 20, 128 + 16 * 8 / 2},
        {DDSFormat::BC2, 20, 128 + 16 * 8},
        {DDSFormat::BC3, 20, 128 + 16 * 8},
    };
    for (const auto& c : cases)
    {
        MemoryWriter writer;
        ASSERT_TRUE(ddsIO::Encode(source, writer, c.format));
        const Bytes writerBytes = TakeBytes(writer);
        EXPECT_EQ(writerBytes.size(), c.size);
        const Image decoded = Decode(writerBytes);
        if (c.format == DDSFormat::BC1)
        {
            EXPECT_TRUE(CloseImage(decoded, source, c.tolerance, false));
            // BC1 comes back opaque here although the source alpha at this pixel is 255 - (33 +
            // 15) = 207, so its alpha is left out of the comparison.
            EXPECT_EQ(decoded[3][3].a, 255);
        }
        else
        {
            EXPECT_TRUE(CloseImage(decoded, source, c.tolerance)) << int(c.format);
        }
    }
}

TEST(DDS, BlockFormatsNeedMultiplesOfFour)
{
    test::LogCapture log;
    MemoryWriter writer;
    EXPECT_FALSE(ddsIO::Encode(test::Gradient(6, 4), writer, DDSFormat::BC1));
    // The refusal has to come before the header is written, or the caller would be left with part
    // of a file.
    EXPECT_EQ(writer.size(), 0);
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"縦横の解像度を 4 の倍数にしてください"));
    EXPECT_TRUE(ddsIO::Encode(test::Gradient(6, 4), writer, DDSFormat::RGBA8));
}

TEST(DDS, FullWriterFails)
{
    // The whole file would take 128 + 256 = 384 bytes, so a limit of 200 lies past the header,
    // among the blocks.
    test::LimitedWriter full(200);
    EXPECT_FALSE(ddsIO::Encode(test::Gradient(16, 16), full, DDSFormat::BC3));
}

TEST(DDS, FloatWritersWriteTheirFourCCAndTexels)
{
    TexelImage<float> texels{{0.25f, 0.5f}, 2, 1};
    MemoryWriter writer;
    ASSERT_TRUE(ddsIO::EncodeR32F(texels, writer));
    const Bytes writerBytes = TakeBytes(writer);
    const Bytes& bytes = writerBytes;
    ASSERT_EQ(bytes.size(), 128u + 8u);
    // Offsets 80 and 84 are the pixel format flags and the four-character code, as MakeHeader lays
    // them out. Texel 1 starts at 128 + 4 = 132.
    EXPECT_EQ(bytes[80], 4);
    EXPECT_EQ(bytes[84], 114);
    float second;
    std::memcpy(&second, bytes.data() + 132, sizeof(second));
    EXPECT_EQ(second, 0.5f);
    EXPECT_EQ(Decode(bytes)[0][1], Color(127, 255, 255, 255));

    // One value cannot fill 2 x 1 texels, so the writer must compare the count with the size
    // before it writes.
    TexelImage<float> mismatched{{0.25f}, 2, 1};
    EXPECT_FALSE(ddsIO::EncodeR32F(mismatched, writer));
}

} // namespace
} // namespace sorv
