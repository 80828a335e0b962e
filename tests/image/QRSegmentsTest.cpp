// The walk over a QR symbol's segments and the layout of its codewords, on
// bit strings written here field by field.
#include "platform/qr/QRSegments.hpp"
#include "platform/qr/QRCodewords.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sorv {
namespace {

using platform::qr::WalkQRSegments;

// Fields of (value, width in bits), packed most significant bit first and
// padded with zero bits to a whole byte.
std::vector<std::uint8_t> Bits(std::initializer_list<std::pair<std::uint32_t, int>> fields)
{
    std::vector<std::uint8_t> bytes;
    int used = 0;
    for (const auto& [value, width] : fields)
    {
        for (int i = width - 1; i >= 0; --i)
        {
            // A byte is opened just before its first bit goes in, so bytes.back() exists at the
            // write below and the unused low bits of the last byte stay zero. {{1, 4}, {2, 10}}
            // gives 0x10 and 0x08.
            if (used % 8 == 0)
            {
                bytes.push_back(0);
            }
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | (((value >> i) & 1u) << (7 - used % 8)));
            ++used;
        }
    }
    return bytes;
}

TEST(QRSegments, EverySegmentIsWalked)
{
    const struct
    {
        const char* name;
        // A segment is a four-bit mode, a count, then its payload. In the Kanji row 0x0D9F is 18 *
        // 192 + 31, which unpacks to 0x121F; adding 0x8140 gives 0x935F. 0x1AAA unpacks to 0x236A
        // and takes 0xC140 instead, giving 0xE4AA.
        std::vector<std::uint8_t> data;
        // Sets the width of the count: a byte segment's is 8 bits in the version 1 rows and 16 in
        // the version 10 row.
        int version;
        bool complete;
        // ECI, structured append and FNC1 leave both modes alone: the row that steps over them
        // expects 2, from the byte segment behind them.
        int firstMode;
        int highestMode;
        std::string bytes;
    } cases[] = {
        {"digits in threes, twos and ones", Bits({{1, 4}, {4, 10}, {123, 10}, {4, 4}, {0, 4}}), 1, true, 0, 0, "1234"},
        {"digits then bytes", Bits({{1, 4}, {2, 10}, {7, 7}, {4, 4}, {2, 8}, {0xC3, 8}, {0xA9, 8}, {0, 4}}), 1, true, 0,
         2, "07\xc3\xa9"},
        {"alphanumeric pairs and a single", Bits({{2, 4}, {3, 9}, {10 * 45 + 11, 11}, {36, 6}, {0, 4}}), 1, true, 1, 1,
         "AB "},
        {"Kanji in both ranges", Bits({{8, 4}, {2, 8}, {0x0D9F, 13}, {0x1AAA, 13}, {0, 4}}), 1, true, 3, 3,
         "\x93\x5f\xe4\xaa"},
        {"ECI, structured append and FNC1 are stepped over",
         Bits({{7, 4}, {26, 8}, {3, 4}, {0x1234, 16}, {5, 4}, {9, 4}, {0x41, 8}, {4, 4}, {1, 8}, {'x', 8}, {0, 4}}), 1,
         true, 2, 2, "x"},
        {"a two-byte ECI designator", Bits({{7, 4}, {0x80, 8}, {0x55, 8}, {2, 4}, {1, 9}, {1, 6}}), 1, true, 1, 1, "1"},
        {"wider counts from version 10", Bits({{4, 4}, {1, 16}, {'y', 8}, {0, 4}}), 10, true, 2, 2, "y"},
        {"the data ends without a terminator", Bits({{4, 4}, {1, 8}, {'z', 8}}), 1, true, 2, 2, "z"},
        {"a segment cut short", Bits({{4, 4}, {5, 8}, {'a', 8}}), 1, false, -1, -1, "a"},
        {"an indicator that means nothing", Bits({{6, 4}, {0, 12}}), 1, false, -1, -1, ""},
        {"three digits above 999", Bits({{1, 4}, {3, 10}, {1000, 10}}), 1, false, -1, -1, ""},
        {"no version", Bits({{4, 4}, {1, 8}, {'z', 8}}), 0, false, -1, -1, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const platform::qr::QRSegmentWalk walk = WalkQRSegments(c.data, c.version);
        EXPECT_EQ(walk.complete, c.complete);
        // A walk that fails is held to its complete flag alone, so the -1 modes and the bytes in
        // those rows are not compared.
        if (c.complete)
        {
            EXPECT_EQ(walk.firstMode, c.firstMode);
            EXPECT_EQ(walk.highestMode, c.highestMode);
            EXPECT_EQ(walk.bytes, c.bytes);
        }
    }
}

TEST(QRCodewords, CapacitiesAndBlocks)
{
    using platform::qr::QRDataCodewordCount;
    // Format-word levels: 0 M, 1 L, 2 H, 3 Q.
    EXPECT_EQ(QRDataCodewordCount(1, 1), 19);
    EXPECT_EQ(QRDataCodewordCount(1, 0), 16);
    EXPECT_EQ(QRDataCodewordCount(1, 3), 13);
    EXPECT_EQ(QRDataCodewordCount(1, 2), 9);
    EXPECT_EQ(QRDataCodewordCount(40, 1), 2956);
    EXPECT_EQ(QRDataCodewordCount(40, 2), 1276);
    EXPECT_EQ(QRDataCodewordCount(41, 1), 0);
    EXPECT_EQ(platform::qr::QRCodewordModules(1).size(), 208u);
    EXPECT_EQ(platform::qr::QRCodewordModules(7).size() / 8, 196u);

    // Version 5 at Q: two blocks of 15 data codewords, then two of 16; the
    // placed order takes one from each block in turn.
    std::vector<std::uint8_t> placed(134);
    // Each byte holds its own index, so a value in the output tells which placed position it came
    // from.
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        placed[i] = static_cast<std::uint8_t>(i);
    }
    // With four blocks, codeword i of block k sits at 4 * i + k for i below 15; positions 60 and
    // 61 hold the sixteenth codewords of the two long blocks. Output blocks start at 0, 15, 30 and
    // 46, so 60 lands at 30 + 15 = 45.
    const std::vector<std::uint8_t> data = platform::qr::QRDeinterleaveData(placed, 5, 3);
    ASSERT_EQ(data.size(), 62u);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 4);
    EXPECT_EQ(data[15], 1);
    EXPECT_EQ(data[30], 2);
    EXPECT_EQ(data[46], 3);
    EXPECT_EQ(data[61], 61) << "the long blocks' last codewords come after all the others";
    EXPECT_EQ(data[45], 60);
    // Version 5 at Q needs 62 data codewords, so 61 placed bytes are one too few and give nothing.
    EXPECT_TRUE(platform::qr::QRDeinterleaveData({placed.data(), 61}, 5, 3).empty());
}

} // namespace
} // namespace sorv
