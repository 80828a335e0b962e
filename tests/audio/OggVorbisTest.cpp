/*
 * Encodes and decodes Ogg Vorbis in memory and checks that length, rate, pitch and comments
 * survive. The component's encoder is read back both by its own decoder and by libvorbisfile, so
 * an error shared by encoder and decoder does not hide in the comments. Other streams come from
 * the fixtures, for channel counts that the encoder's stereo waves do not give. The length read
 * from the headers is held against a full decode, and unusable input must give an empty result.
 */
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <string>

namespace sorv {
namespace {

using test::Bytes;

Wave Decode(const Bytes& bytes)
{
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    return DecodeOggVorbis(reader);
}

// The comments of the file, as the reference decoder reads them.
std::vector<std::string> Comments(const Bytes& bytes)
{
    OggVorbis_File file;
    std::vector<std::string> comments;
    // There is no data source: the whole file is passed as the bytes already read, and the
    // callbacks allow no seeking. A failed open returns an empty list, which then fails the
    // caller's comparison.
    if (ov_open_callbacks(nullptr, &file, reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()),
                          OV_CALLBACKS_STREAMONLY_NOCLOSE) != 0)
    {
        return comments;
    }
    const vorbis_comment* comment = ov_comment(&file, -1);
    for (int i = 0; i < comment->comments; ++i)
    {
        // Copied into a string, because ov_clear frees the comments.
        comments.emplace_back(comment->user_comments[i]);
    }
    ov_clear(&file);
    return comments;
}

// Checks the encoder's answer against the one expected and returns what was written, so that a
// refusal can also be tested for leaving no bytes.
Bytes Encode(const Wave& wave, int32 quality, const Optional<VorbisLoopTags>& loop, bool expected = true)
{
    MemoryWriter writer;
    EXPECT_EQ(EncodeOggVorbis(wave, writer, quality, loop), expected);
    ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

TEST(OggVorbis, RoundTripKeepsTheLengthAndWritesItsComments)
{
    const Wave wave = test::SineWave(10000, 32000, 1000);
    const Bytes file = Encode(wave, 60, VorbisLoopTags{100, 900});
    const Wave back = Decode(file);
    EXPECT_EQ(back.size(), 10000u);
    EXPECT_EQ(back.samplingRate, 32000u);
    EXPECT_NEAR(test::DominantFrequency(back), 1000.0, 4.0);
    EXPECT_EQ(Comments(file), (std::vector<std::string>{"ENCODER=Sorvant", "LOOPSTART=100", "LOOPLENGTH=900"}));
    // Without loop tags neither loop comment is written, not even with a zero.
    EXPECT_EQ(Comments(Encode(wave, 0, {})), (std::vector<std::string>{"ENCODER=Sorvant"}));
}

TEST(OggVorbis, LoopTagsPastTheEndWriteNothing)
{
    const Wave wave(1000);
    // With 1000 frames, 100 + 901 ends one past the end, and a start of 1001 is past it even with
    // no length. The last two wrap to 1 in 32 bits, so a sum taken in that width would let them
    // through.
    for (const VorbisLoopTags loop : {VorbisLoopTags{100, 901}, VorbisLoopTags{1001, 0}, VorbisLoopTags{0xFFFFFFFFu, 2},
                                      VorbisLoopTags{2, 0xFFFFFFFFu}})
    {
        EXPECT_TRUE(Encode(wave, 60, loop, false).empty()) << loop.loopStart << "+" << loop.loopLength;
    }
    // A loop that starts at the very end with no length ends at 1000 and is still accepted.
    EXPECT_FALSE(Encode(wave, 60, VorbisLoopTags{1000, 0}).empty());
}

TEST(OggVorbis, MonoFillsBothChannels)
{
    const Wave wave = Decode(test::VorbisFile(1, 1000, 44100));
    ASSERT_EQ(wave.size(), 1000u);
    bool nonZero = false;
    for (const WaveSample& frame : wave.samples)
    {
        ASSERT_EQ(frame.left, frame.right);
        // Pure silence would also have equal channels, so some sample must be non-zero for the
        // comparison to mean anything.
        nonZero = nonZero || frame.left != 0;
    }
    EXPECT_TRUE(nonZero);
}

TEST(OggVorbis, UnusableStreamsAreEmpty)
{
    EXPECT_TRUE(Decode(test::VorbisFile(3, 1000, 44100)).isEmpty());
    Bytes cut = test::VorbisFile(2, 1000, 44100);
    // 60 bytes end within the stream's headers, so there is nothing to decode from.
    cut.resize(60);
    EXPECT_TRUE(Decode(cut).isEmpty());
    ByteArray closed;
    EXPECT_TRUE(DecodeOggVorbis(closed).isEmpty());
}

TEST(OggVorbis, TheLengthFromTheHeadersIsTheDecodedOne)
{
    const struct
    {
        const char* what;
        Bytes file;
    } files[] = {
        {"stereo", Encode(test::SineWave(10000, 32000, 1000), 60, {})},
        {"mono", test::VorbisFile(1, 1000, 44100)},
        {"mono at 8000 Hz", test::VorbisFile(1, 777, 8000)},
    };
    for (const auto& c : files)
    {
        SCOPED_TRACE(c.what);
        ByteArray reader(c.file.data(), static_cast<int64>(c.file.size()));
        // Decode below makes a reader of its own, so the position this call leaves behind does not
        // affect it.
        const Optional<VorbisLength> length = ReadOggVorbisLength(reader);
        const Wave decoded = Decode(c.file);
        ASSERT_TRUE(length.hasValue());
        EXPECT_EQ(length.value().frames, decoded.size());
        EXPECT_EQ(length.value().samplingRate, decoded.samplingRate);
    }
    Bytes cut = test::VorbisFile(2, 1000, 44100);
    cut.resize(60);
    // Three channels, cut headers and no bytes at all give no length, just as the first two give
    // no wave above.
    for (const Bytes& unusable : {test::VorbisFile(3, 1000, 44100), cut, Bytes{}})
    {
        ByteArray reader(unusable.data(), static_cast<int64>(unusable.size()));
        EXPECT_FALSE(ReadOggVorbisLength(reader).hasValue());
    }
}

TEST(OggVorbis, ClosedWriterIsRefused)
{
    class ClosedWriter final : public MemoryWriter
    {
    public:
        // The writer could take bytes, but it reports itself closed; the encoder must go by that
        // answer and return false.
        bool isOpened() const override { return false; }
    } closed;
    EXPECT_FALSE(EncodeOggVorbis(Wave(10), closed, 60, {}));
}

} // namespace
} // namespace sorv
