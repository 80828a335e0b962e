/*
 * Encodes generated waves to Ogg Opus in memory and checks the bytes in two ways: by walking the
 * Ogg pages and packets and reading header fields at fixed offsets, and by decoding them back to a
 * Wave. Encode and DecodeOpusBytes carry the data between the two forms. Expected lengths are
 * counted in 48 kHz frames, also for waves made at other rates.
 */
#include "engine/audio/OpusCodec.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

namespace sorv {
namespace {

using test::Bytes;

Bytes Encode(const Wave& wave, int32 kbps = 96)
{
    MemoryWriter writer;
    EXPECT_TRUE(EncodeOpus(wave, writer, kbps));
    ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

Wave DecodeOpusBytes(const Bytes& bytes)
{
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    return DecodeOpus(reader);
}

// Joins n bytes with the lowest first; n may be at most 4, and at + n must stay within b. The cast
// precedes the shift because a uint8 promotes to int, where a high top byte shifted by 24 would
// run into the sign bit.
uint32 LE(const std::vector<uint8>& b, std::size_t at, int n)
{
    uint32 v = 0;
    for (int i = 0; i < n; ++i)
    {
        v |= static_cast<uint32>(b[at + i]) << (8 * i);
    }
    return v;
}

TEST(Opus, CodingRates)
{
    struct Case
    {
        uint32 rate, coding;
    };
    // A rate goes up to the next one Opus codes at, so a single hertz can decide: 24000 stays,
    // 24001 becomes 48000. Rates below 8000 are raised to it.
    for (const Case c :
         {Case{44100, 48000}, Case{48000, 48000}, Case{24001, 48000}, Case{24000, 24000}, Case{22050, 24000},
          Case{16000, 16000}, Case{12000, 12000}, Case{8001, 12000}, Case{8000, 8000}, Case{4000, 8000}})
    {
        EXPECT_EQ(OpusCodingRate(c.rate), c.coding) << c.rate;
    }
}

TEST(Opus, PagesAndLengthsFollowTheStream)
{
    // 960 frames are 20 ms at 48 kHz, a usual Opus frame length, so the counts fall just under, on
    // and just over that edge.
    for (const uint32 frames : {1u, 959u, 960u, 961u, 48000u})
    {
        SCOPED_TRACE(frames);
        const Bytes file = Encode(test::SineWave(frames, 48000, 1000));
        const std::vector<test::OggPageInfo> pages = test::OggPages(file);
        const std::vector<test::OggPacketInfo> packets = test::OggPackets(file);
        ASSERT_GE(pages.size(), 3u);
        ASSERT_GE(packets.size(), 3u);
        EXPECT_TRUE(pages[0].bos);
        EXPECT_EQ(pages[0].granule, 0);
        EXPECT_EQ(pages[1].granule, 0);
        EXPECT_TRUE(pages.back().eos);
        for (const test::OggPageInfo& page : pages)
        {
            EXPECT_LE(page.segments, 255);
        }
        const std::vector<uint8>& head = packets[0].bytes;
        ASSERT_EQ(head.size(), 19u);
        EXPECT_EQ(std::string(head.begin(), head.begin() + 8), "OpusHead");
        EXPECT_EQ(head[9], 2);
        EXPECT_EQ(LE(head, 12, 4), 48000u);
        const uint32 preSkip = LE(head, 10, 2);
        // The last granule counts the pre-skip as well as the sound, which lets the decoder cut
        // the padding at both ends. With a pre-skip of 312, 961 frames would end at 1273.
        EXPECT_EQ(pages.back().granule, static_cast<int64>(frames + preSkip));
        EXPECT_EQ(packets[2].packetNumber, 2);
        EXPECT_EQ(DecodeOpusBytes(file).size(), frames);
    }
}

TEST(Opus, CommentHeaderNamesTheEncoder)
{
    const std::vector<test::OggPacketInfo> packets = test::OggPackets(Encode(test::SineWave(100, 48000, 440)));
    ASSERT_GE(packets.size(), 2u);
    const std::string tags(packets[1].bytes.begin(), packets[1].bytes.end());
    EXPECT_EQ(tags.substr(0, 8), "OpusTags");
    EXPECT_NE(tags.find("ENCODER=Sorvant January 2016"), std::string::npos);
}

TEST(Opus, LowerCodingRatesKeepTheirLength)
{
    const Wave wave = test::SineWave(16000, 16000, 500);
    const Bytes file = Encode(wave);
    EXPECT_EQ(LE(test::OggPackets(file)[0].bytes, 12, 4), 16000u);
    const Wave back = DecodeOpusBytes(file);
    EXPECT_EQ(back.samplingRate, 48000u);
    EXPECT_EQ(back.size(), 48000u);
    EXPECT_NEAR(test::DominantFrequency(back), 500.0, 6.0);
}

TEST(Opus, ChainedFilesDecodeLinkAfterLink)
{
    Bytes first = Encode(test::SineWave(4800, 48000, 440));
    const Bytes second = Encode(test::SineWave(9600, 48000, 880));
    first.insert(first.end(), second.begin(), second.end());
    // Each link has its own headers, pre-skip and last granule, so trimming must start afresh at
    // the second: 4800 + 9600 frames.
    EXPECT_EQ(DecodeOpusBytes(first).size(), 14400u);
}

TEST(Opus, OtherRatesAreResampledWithoutTheStretcher)
{
    const Bytes file = Encode(test::SineWave(44100, 44100, 1000));
    // The header's rate field holds the coding rate, not the wave's 44100.
    EXPECT_EQ(LE(test::OggPackets(file)[0].bytes, 12, 4), 48000u);
    const Wave back = DecodeOpusBytes(file);
    EXPECT_EQ(back.size(), 48000u);
    EXPECT_NEAR(test::DominantFrequency(back), 1000.0, 6.0);
}

TEST(Opus, ResampledSoundKeepsItsTimeFromRatesAboveAndBelowTheEncoders)
{
    // A click a tenth of a second in comes back a tenth of a second in.
    for (const uint32 rate : {22050u, 44100u, 96000u})
    {
        // The wave lasts 0.2 s and the click sits at 0.1 s, so at 48 kHz they become 9600 frames
        // and frame 4800 for each source rate.
        Wave click(rate / 5, rate);
        click.samples[rate / 10] = WaveSample{26000, 26000};
        const Wave back = DecodeOpusBytes(Encode(click));
        ASSERT_EQ(back.size(), 9600u) << rate;
        std::size_t loudest = 0;
        for (std::size_t i = 0; i < back.size(); ++i)
        {
            if (std::abs(back.samples[i].left) > std::abs(back.samples[loudest].left))
            {
                loudest = i;
            }
        }
        EXPECT_NEAR(static_cast<double>(loudest), 4800.0, 1.0) << rate;
    }
}

TEST(Opus, UnusableInputIsEmpty)
{
    Bytes file = Encode(test::SineWave(4800, 48000, 440));
    // The first page takes 47 bytes (27 of header, one segment length, 19 of OpusHead), so 40
    // bytes end inside it.
    file.resize(40);
    EXPECT_TRUE(DecodeOpusBytes(file).isEmpty());
    EXPECT_TRUE(DecodeOpusBytes(Bytes(100, 0)).isEmpty());
}

} // namespace
} // namespace sorv
