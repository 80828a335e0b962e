/*
 * Checks WAVE decoding on files assembled chunk by chunk, and WAVE encoding by reading the header
 * at fixed offsets and decoding the result again. Decoding turns each accepted layout into 16-bit
 * stereo frames, with mono copied to both sides. Refused input gives an empty Wave, and the log
 * lines that go with it are compared too.
 */
#include "engine/audio/WAVECodec.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "tests/audio/support/RiffBuilder.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace sorv {
namespace {

using test::RiffBuilder;

Wave DecodeWaveBytes(const std::vector<uint8>& bytes)
{
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    return DecodeWAVE(reader);
}

// Copies the floats in the host's byte order, which must be little-endian to match WAVE data.
std::vector<uint8> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST(WAVEDecode, SampleLayoutsMapToFrames)
{
    struct Case
    {
        const char* name;
        uint32 tag, channels, bits;
        std::vector<uint8> data;
        std::vector<WaveSample> frames;
    };
    // An 8-bit value v becomes (v - 128) * 256, so 255 gives 32512. 24-bit values are divided by
    // 256 toward zero: FF FF FF is -1 and gives 0, where a shift would give -1, while 00 FF FF is
    // -256 and gives -1. Floats are scaled by 32767 and cut, so 0.5 gives 16383, and values beyond
    // full scale are clamped.
    const Case cases[] = {
        {"8-bit mono", 1, 1, 8, {0, 128, 255}, {{-32768, -32768}, {0, 0}, {32512, 32512}}},
        {"16-bit mono", 1, 1, 16, {0x34, 0x12}, {{0x1234, 0x1234}}},
        {"16-bit stereo", 1, 2, 16, {1, 0, 0xFF, 0xFF}, {{1, -1}}},
        {"24-bit mono",
         1,
         1,
         24,
         {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         {{0, 0}, {-1, -1}, {32767, 32767}}},
        {"float stereo", 3, 2, 32, FloatBytes({0.5f, -0.5f}), {{16383, -16383}}},
        {"float beyond full scale", 3, 1, 32, FloatBytes({1.5f, -3.0f}), {{32767, 32767}, {-32768, -32768}}},
        {"extensible float", 0xFFFE, 2, 32, FloatBytes({0.25f, 0.0f}), {{8191, 0}}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8> extra;
        if (c.tag == 0xFFFE)
        {
            // cbSize 22, valid bits, channel mask, then the float sub-format.
            RiffBuilder ext;
            ext.u16(22).u16(c.bits).u32(3).u16(3).u16(0).u32(0x00100000).u32(0xAA000080).u32(0x719B3800);
            extra = ext.bytes();
        }
        const Wave wave = DecodeWaveBytes(
            RiffBuilder().header().fmt(c.tag, c.channels, 48000, c.bits, extra).chunk("data", c.data).bytes());
        EXPECT_EQ(wave.samples, c.frames) << c.name;
        EXPECT_EQ(wave.samplingRate, 48000u) << c.name;
    }
}

TEST(WAVEDecode, ChunksAroundTheOnesItNeeds)
{
    const std::vector<uint8> data{1, 0, 2, 0};
    // RIFF pads a chunk of odd size to an even one, so these three bytes take four. A reader that
    // skipped only three would look for the next chunk id one byte early.
    const std::vector<uint8> odd{'x', 'y', 'z'};
    struct Case
    {
        const char* name;
        std::vector<uint8> bytes;
    };
    const Case cases[] = {
        {"LIST before fmt", RiffBuilder().header().chunk("LIST", odd).fmt(1, 2, 44100, 16).chunk("data", data).bytes()},
        {"LIST between", RiffBuilder().header().fmt(1, 2, 44100, 16).chunk("LIST", odd).chunk("data", data).bytes()},
        {"fmt of 18 bytes", RiffBuilder().header().fmt(1, 2, 44100, 16, {0, 0}).chunk("data", data).bytes()},
        {"fmt of 17 bytes and its pad", RiffBuilder().header().fmt(1, 2, 44100, 16, {0}).chunk("data", data).bytes()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DecodeWaveBytes(c.bytes).samples, (std::vector<WaveSample>{{1, 2}})) << c.name;
    }
}

TEST(WAVEDecode, RefusalsAndTheirLines)
{
    struct Case
    {
        const char* name;
        std::vector<uint8> bytes;
        std::vector<std::u16string> lines;
    };
    const std::vector<uint8> data{0, 0, 0, 0};
    // Input too short for the RIFF header or for fmt's 16 bytes is refused without a line. The
    // data chunk is looked for after fmt, so one placed before it is reported as not found. An
    // unsupported layout logs two lines, the second with the values read.
    const Case cases[] = {
        {"under 12 bytes", RiffBuilder().text("RIFF").u32(0).bytes(), {}},
        {"not RIFF", RiffBuilder().text("RIFX").u32(0).text("WAVE").bytes(), {u"RIFF/WAVE ヘッダを持っていません。"}},
        {"not WAVE", RiffBuilder().text("RIFF").u32(0).text("AVI ").bytes(), {u"RIFF/WAVE ヘッダを持っていません。"}},
        {"no fmt", RiffBuilder().header().chunk("data", data).bytes(), {u"fmt チャンクが見つかりません。"}},
        {"fmt under 16 bytes", RiffBuilder().header().chunk("fmt ", {1, 0, 2, 0}).chunk("data", data).bytes(), {}},
        {"no data", RiffBuilder().header().fmt(1, 2, 44100, 16).bytes(), {u"data チャンクが見つかりません。"}},
        {"data before fmt",
         RiffBuilder().header().chunk("data", data).fmt(1, 2, 44100, 16).bytes(),
         {u"data チャンクが見つかりません。"}},
        {"32-bit integers",
         RiffBuilder().header().fmt(1, 2, 44100, 32).chunk("data", data).bytes(),
         {u"対応していない WAVE ファイルの形式です。", u"Format ID: 1, Channels: 2, bitsWidth: 32"}},
        {"six channels",
         RiffBuilder().header().fmt(1, 6, 44100, 16).chunk("data", data).bytes(),
         {u"対応していない WAVE ファイルの形式です。", u"Format ID: 1, Channels: 6, bitsWidth: 16"}},
        {"mu-law",
         RiffBuilder().header().fmt(7, 1, 8000, 8).chunk("data", data).bytes(),
         {u"対応していない WAVE ファイルの形式です。", u"Format ID: 7, Channels: 1, bitsWidth: 8"}},
        {"A-law",
         RiffBuilder().header().fmt(6, 2, 8000, 8).chunk("data", data).bytes(),
         {u"対応していない WAVE ファイルの形式です。", u"Format ID: 6, Channels: 2, bitsWidth: 8"}},
        {"no channels",
         RiffBuilder().header().fmt(1, 0, 44100, 16).chunk("data", data).bytes(),
         {u"対応していない WAVE ファイルの形式です。", u"Format ID: 1, Channels: 0, bitsWidth: 16"}},
    };
    for (const Case& c : cases)
    {
        test::LogCapture log;
        EXPECT_TRUE(DecodeWaveBytes(c.bytes).isEmpty()) << c.name;
        std::vector<std::u16string> lines;
        for (const test::LoggedLine& line : log.lines())
        {
            // Refusals are logged at Fail level, unlike the missing stretcher library's Info line.
            EXPECT_EQ(line.level, LogLevel::Fail);
            lines.emplace_back(StringView(line.text));
        }
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(WAVEDecode, ForgedDataSizeIsCutToTheWholeFramesPresent)
{
    RiffBuilder file;
    // The explicit length is needed because the literal contains zero bytes. Nine bytes hold two
    // 4-byte frames; the ninth is dropped, whatever size the chunk claims.
    file.header().fmt(1, 2, 44100, 16).dataHeader(0xFFFFFFFF).raw("\x01\x00\x02\x00\x03\x00\x04\x00\x05", 9);
    EXPECT_EQ(DecodeWaveBytes(file.bytes()).samples, (std::vector<WaveSample>{{1, 2}, {3, 4}}));

    RiffBuilder mono;
    // Five bytes hold one 3-byte frame: 00 01 00 is 256, which gives 1.
    mono.header().fmt(1, 1, 44100, 24).dataHeader(0x7FFFFFFF).raw("\x00\x01\x00\x00\x02", 5);
    EXPECT_EQ(DecodeWaveBytes(mono.bytes()).samples, (std::vector<WaveSample>{{1, 1}}));
}

TEST(WAVEDecode, RateBelowTheRangeKeepsTheFrames)
{
    const Wave wave = DecodeWaveBytes(RiffBuilder().header().fmt(1, 2, 2000, 16).chunk("data", {1, 0, 2, 0}).bytes());
    // The rate is raised to 4000 but the frames are not resampled, so the sound plays faster than
    // the file states.
    EXPECT_EQ(wave.samplingRate, 4000u);
    EXPECT_EQ(wave.samples, (std::vector<WaveSample>{{1, 2}}));
}

std::vector<uint8> Encode(const Wave& wave, WAVEFormat format)
{
    MemoryWriter writer;
    EXPECT_TRUE(EncodeWAVE(wave, writer, format));
    ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

uint32 U32At(const std::vector<uint8>& b, std::size_t at)
{
    // Only the top byte needs the cast: the lower three fit in an int after shifting, but a byte
    // of 0x80 or more shifted by 24 would not.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32>(b[at + 3]) << 24;
}

TEST(WAVEEncode, HeaderOfTenSixteenBitFrames)
{
    const std::vector<uint8> file = Encode(Wave(10, 44100), WAVEFormat::Signed16);
    // 44 bytes of header and 10 frames of 4 bytes. The RIFF size leaves out its own 8 bytes, 84 -
    // 8 = 76, and the byte rate is 44100 * 4 = 176400.
    ASSERT_EQ(file.size(), 84u);
    EXPECT_EQ(U32At(file, 4), 76u);
    EXPECT_EQ(U32At(file, 16), 16u);
    EXPECT_EQ(file[20], 1);
    EXPECT_EQ(file[22], 2);
    EXPECT_EQ(U32At(file, 24), 44100u);
    EXPECT_EQ(U32At(file, 28), 176400u);
    EXPECT_EQ(file[32], 4);
    EXPECT_EQ(file[34], 16);
    EXPECT_EQ(U32At(file, 40), 40u);
}

TEST(WAVEEncode, ConvertedFormatsAndTheirRoundTrip)
{
    Wave wave(3, 22050);
    wave.samples = {{-32768, 32767}, {16384, 0}, {-1, 1}};
    const std::vector<uint8> u8 = Encode(wave, WAVEFormat::Unsigned8);
    // Each sample is divided by 256 rounding down, then raised by 128: 16384 gives 64 + 128 = 192,
    // and -1 gives 127, not 128.
    EXPECT_EQ(std::vector<uint8>(u8.begin() + 44, u8.end()), (std::vector<uint8>{0, 255, 192, 128, 127, 128}));
    const std::vector<uint8> f32 = Encode(wave, WAVEFormat::Float32);
    float half;
    // Past the 44-byte header and the first frame's two floats lies the left side of the second
    // frame.
    std::memcpy(&half, f32.data() + 44 + 8, 4);
    EXPECT_EQ(half, 0.5f);
    EXPECT_EQ(f32[20], 3);

    const Wave back = DecodeWaveBytes(Encode(wave, WAVEFormat::Signed16));
    EXPECT_EQ(back.samples, wave.samples);
    EXPECT_EQ(back.samplingRate, 22050u);
    // The float trip loses one step: 16384 is written as 16384 / 32768 = 0.5 but read back as 0.5
    // * 32767, cut to 16383.
    EXPECT_EQ(DecodeWaveBytes(f32).samples[1], (WaveSample{16383, 0}));
}

TEST(WAVEEncode, RefusesWhatItCannotWrite)
{
    MemoryWriter writer;
    EXPECT_FALSE(EncodeWAVE(Wave(), writer, WAVEFormat::Signed16));
    // An empty wave is refused before a header is written, so the writer stays empty.
    EXPECT_EQ(writer.size(), 0);
    BinaryWriter closed;
    EXPECT_FALSE(EncodeWAVE(Wave(10), closed, WAVEFormat::Signed16));
}

TEST(WAVEEncode, AFullDeviceIsAFailure)
{
    test::LogCapture log;
    // On Linux, /dev/full opens normally and fails each write for lack of space. The first file is
    // only 84 bytes, small enough to wait in a buffer until a flush, while the second has 800000
    // bytes of samples; both must end in false.
    BinaryWriter full(u"/dev/full", OpenMode::Trunc);
    ASSERT_TRUE(full.isOpened());
    EXPECT_FALSE(EncodeWAVE(Wave(10), full, WAVEFormat::Signed16));
    EXPECT_FALSE(EncodeWAVE(Wave(100000), full, WAVEFormat::Float32));
}

} // namespace
} // namespace sorv
