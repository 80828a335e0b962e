/*
 * Writes encoded audio to scratch folders and checks what Wave::Load and Wave::save make of it.
 * Fixtures go from a sine Wave through an encoder into a byte vector, are cut, patched or joined
 * there, and reach the disk through WriteFile. The tests then compare the loaded frames and rate,
 * and the log lines caught by a LogCapture that is alive during the call. The damage test also
 * builds an engine with an MP3 component, because two of its files are MP3s; the other tests run
 * without one.
 */
#include "engine/audio/CMP3.hpp"
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/audio/OpusCodec.hpp"
#include "engine/audio/WAVECodec.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace sorv {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::vector<uint8>& bytes)
{
    // The stream is a temporary, so it is closed and flushed at the end of this statement, and the
    // file is complete when the caller loads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that does
    // not open gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

String PathOf(const fs::path& path)
{
    return FromUTF8(path.string());
}

std::vector<uint8> Encoded(const Wave& wave, bool vorbis)
{
    MemoryWriter writer;
    // EXPECT is used because ASSERT cannot leave a function that returns a value; a failed encode
    // is reported and the test goes on.
    EXPECT_TRUE(vorbis ? EncodeOggVorbis(wave, writer, 60, {}) : EncodeWAVE(wave, writer, WAVEFormat::Signed16));
    ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

TEST(WaveFiles, ContentDecidesNotTheName)
{
    const fs::path folder = test::NewScratchFolder();
    const Wave wave = test::SineWave(2000, 22050, 440);
    WriteFile(folder / "riff.mp3", Encoded(wave, false));
    WriteFile(folder / "vorbis.wav", Encoded(wave, true));
    const Wave riff = Wave::Load(PathOf(folder / "riff.mp3"));
    // Sixteen-bit PCM comes back sample for sample. Vorbis is lossy, so for that file just the
    // length and the rate are compared.
    EXPECT_EQ(riff.samples, wave.samples);
    const Wave vorbis = Wave::Load(PathOf(folder / "vorbis.wav"));
    EXPECT_EQ(vorbis.size(), 2000u);
    EXPECT_EQ(vorbis.samplingRate, 22050u);
}

std::vector<uint8> EncodedOpus(const Wave& wave)
{
    MemoryWriter writer;
    EXPECT_TRUE(EncodeOpus(wave, writer, 96));
    ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

std::vector<uint8> CutTo(std::vector<uint8> bytes, double share)
{
    bytes.resize(static_cast<std::size_t>(bytes.size() * share));
    return bytes;
}

// Both sizes as a program writing to a pipe leaves them.
std::vector<uint8> ZeroSizes(std::vector<uint8> wav)
{
    // These offsets hold for a 44-byte header with a 16-byte fmt chunk: the RIFF size lies at 4 to
    // 7, the data size at 40 to 43.
    std::fill(wav.begin() + 4, wav.begin() + 8, 0);
    std::fill(wav.begin() + 40, wav.begin() + 44, 0);
    return wav;
}

// Bytes that are no frame, page or header, put over the file's middle.
std::vector<uint8> BadBytesInTheMiddle(std::vector<uint8> bytes)
{
    // The input needs at least 127 bytes, or the 64 written from here would run past its end.
    const std::size_t at = bytes.size() / 2;
    for (std::size_t i = 0; i < 64; ++i)
    {
        // 29 is odd, so the 64 products differ modulo 256 and no byte of the patch repeats: 0xA5,
        // 0xB8 and so on.
        bytes[at + i] = static_cast<uint8>(0xA5 ^ (i * 29));
    }
    return bytes;
}

// The same bytes over the header of the stream's page at the index (from
// its granule position on), the capture pattern kept.
std::vector<uint8> BadPageHeader(std::vector<uint8> bytes, int page)
{
    constexpr std::array<uint8, 4> capture{'O', 'g', 'g', 'S'};
    auto at = bytes.begin();
    for (int i = 0; i <= page; ++i)
    {
        // Starting one byte past the last hit keeps the search from finding the same page again.
        // Pages count from 0, so index 3 takes four searches, and the stream must hold that many
        // pages.
        at = std::search(i == 0 ? at : at + 1, bytes.end(), capture.begin(), capture.end());
    }
    for (std::size_t i = 0; i < 64; ++i)
    {
        // Offset 6 skips the capture pattern, the version and the flags byte. The 64 bytes cover
        // the granule position, serial, sequence number, checksum and segment count and run on
        // into what follows, so 70 bytes must be there from the page's start.
        at[static_cast<std::ptrdiff_t>(6 + i)] = static_cast<uint8>(0xA5 ^ (i * 29));
    }
    return bytes;
}

std::vector<uint8> Joined(std::vector<uint8> first, const std::vector<uint8>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<uint8> ID3v1Tag()
{
    // An ID3v1 tag is a fixed 128 bytes beginning with TAG. Copying 8 characters leaves out the
    // literal's terminating zero.
    std::vector<uint8> tag(128, ' ');
    std::copy_n("TAGTitle", 8, tag.begin());
    return tag;
}

TEST(WaveFiles, DamagedFilesKeepWhatTheyHoldAndSaySo)
{
    ComponentFactories factories;
    // The MP3 cases decode through this component, so its factory is set before the engine is
    // built.
    factories.set<ISorvantMP3>([] { return new CMP3(CMP3::LibraryName); });
    const SorvantEngine engine(factories);
    ASSERT_TRUE(SorvantEngine::GetMP3()->init());
    const fs::path folder = test::NewScratchFolder();
    const uint32 frames = 3 * 44100;
    const Wave wave = test::SineWave(frames, 44100, 440);
    const std::vector<uint8> wav = Encoded(wave, false);
    const std::vector<uint8> vorbis = Encoded(wave, true);
    // Opus decodes at 48 kHz, so the sine is made at that rate and the kept count below is in the
    // same frames.
    const std::vector<uint8> opus = EncodedOpus(test::SineWave(3 * 48000, 48000, 440));
    const std::vector<uint8> mp3 = test::MP3File(2, frames, 44100, 440);
    struct Case
    {
        const char* name;
        std::vector<uint8> bytes;
        // Frames it keeps at least, at its rate.
        std::size_t kept;
        bool damaged;
    };
    // The kept counts are lower bounds. The WAV has 132300 frames of 4 bytes plus 44, or 529244
    // bytes; half is 264622, which less the header holds 66144 whole frames, above the bound of
    // 66150 - 11 = 66139. The joined MP3 must give twice the frames, so a load that stops after
    // the first file fails.
    const Case cases[] = {
        {"zero-sizes.wav", ZeroSizes(wav), frames, false},
        // The header's 44 bytes are part of the half.
        {"cut.wav", CutTo(wav, 0.5), frames / 2 - 11, true},
        {"cut.ogg", CutTo(vorbis, 0.75), frames / 3, true},
        {"cut.opus", CutTo(opus, 0.75), 48000 * 3 / 2, true},
        // A page the bad bytes hit is lost whole: here half the sound.
        {"bad-bytes.ogg", BadBytesInTheMiddle(vorbis), frames / 3, true},
        // A 5 s file's fourth page of six lost: the two after it are kept.
        {"bad-page-header.ogg", BadPageHeader(Encoded(test::SineWave(5 * 44100, 44100, 440), true), 3), frames, true},
        // libmpg123 decodes bad bytes inside a frame, and counts a cut
        // file's frames as its length, without a sign of either: those MP3s
        // cannot be told from whole ones here.
        {"id3v1-after.mp3", Joined(mp3, ID3v1Tag()), frames, false},
        {"joined.mp3", Joined(mp3, mp3), 2 * frames, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(folder / c.name, c.bytes);
        // Made anew for each case and before the load, so the lines counted below belong to this
        // file.
        test::LogCapture log;
        const Wave loaded = Wave::Load(PathOf(folder / c.name));
        EXPECT_GE(loaded.size(), c.kept);
        const auto lines = log.lines();
        const String named = u"音声ファイルの一部が壊れています: " + PathOf(folder / c.name) + u" (";
        // A damaged file must give exactly one warning, and a whole one none. The line has to name
        // the path and give both the decoded seconds and the length from the header.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const test::LoggedLine& l)
                                {
                                    return l.level == LogLevel::Warning && l.text.startsWith(named) &&
                                           l.text.includes(u" 秒をデコード / ヘッダーの長さ ");
                                }),
                  c.damaged ? 1 : 0);
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const test::LoggedLine& l) { return l.level == LogLevel::Fail; }));
    }
}

TEST(WaveFiles, UnreadableInputs)
{
    const fs::path folder = test::NewScratchFolder();
    // Fifteen bytes: the RIFF/WAVE start and three more, too few for a chunk header.
    WriteFile(folder / "short.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0});
    WriteFile(folder / "other.bin", std::vector<uint8>(100, 7));
    {
        // Content that is not recognised gives an empty wave without a log line, whereas a file
        // that cannot be opened logs a Fail. The inner scope ends this capture before the next one
        // starts.
        test::LogCapture log;
        EXPECT_TRUE(Wave::Load(PathOf(folder / "short.wav")).isEmpty());
        EXPECT_TRUE(Wave::Load(PathOf(folder / "other.bin")).isEmpty());
        EXPECT_TRUE(log.lines().empty());
    }
    test::LogCapture log;
    const String missing = PathOf(folder / "missing.wav");
    EXPECT_TRUE(Wave::Load(missing).isEmpty());
    EXPECT_TRUE(log.contains(LogLevel::Fail, String(u"Wave::Load() \"") + missing + u"\" のオープンに失敗しました。"));
}

TEST(WaveFiles, SaveByExtensionOrFormat)
{
    const fs::path folder = test::NewScratchFolder();
    const Wave wave = test::SineWave(1000, 44100, 440);
    ASSERT_TRUE(wave.save(PathOf(folder / "a.wav")));
    EXPECT_EQ(Wave::Load(PathOf(folder / "a.wav")).samples, wave.samples);
    // The format argument decides here, as .bin names no audio format.
    ASSERT_TRUE(wave.save(PathOf(folder / "b.bin"), AudioFormat::OggVorbis));
    EXPECT_EQ(Wave::Load(PathOf(folder / "b.bin")).size(), 1000u);

    // An unsupported extension, an empty wave and an empty path are refused, and the first two
    // must leave no file behind.
    EXPECT_FALSE(wave.save(PathOf(folder / "c.flac")));
    EXPECT_FALSE(Wave().save(PathOf(folder / "d.wav")));
    EXPECT_FALSE(wave.save(String()));
    EXPECT_FALSE(fs::exists(folder / "c.flac"));
    EXPECT_FALSE(fs::exists(folder / "d.wav"));
}

TEST(WaveFiles, MediaFormatsAreNotWrittenWithoutTheMediaComponent)
{
    const fs::path folder = test::NewScratchFolder();
    const Wave wave = test::SineWave(1000, 44100, 440);
    for (const char* name : {"a.mp3", "a.m4a", "a.wma"})
    {
        // No engine is built in this test, so there is no component to encode these formats with.
        EXPECT_FALSE(wave.save(PathOf(folder / name))) << name;
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
}

TEST(WaveFiles, AFailedSaveLeavesTheOldFile)
{
    const fs::path folder = test::NewScratchFolder();
    const fs::path path = folder / "keep.m4a";
    WriteFile(path, {1, 2, 3});
    // Without the media component the save fails.
    EXPECT_FALSE(test::SineWave(1000, 44100, 440).save(PathOf(path)));
    // The old bytes must survive, so a save may not truncate its target before the encoding has
    // succeeded.
    EXPECT_EQ(ReadFile(path), (std::vector<uint8>{1, 2, 3}));
    EXPECT_EQ(fs::directory_iterator(folder)->path(), path);
}

} // namespace
} // namespace sorv
