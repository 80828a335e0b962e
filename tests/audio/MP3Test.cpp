/*
 * Decodes MP3 files made by the test fixtures and checks length, rate, channels and pitch. The
 * decoder library is loaded by name in init, so the tests also cover what happens when it is
 * absent: decoding gives an empty wave, and loading a file goes on to the media component instead.
 * That path runs through a whole engine with both components replaced by factories.
 */
#include "engine/audio/CMP3.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/CMF.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace sorv {
namespace {

using test::Bytes;

// Makes a new reader for each call, so each decode starts at the first byte.
Wave Decode(CMP3& mp3, const Bytes& bytes)
{
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    return mp3.decode(reader);
}

TEST(MP3, DecodesExactLengthsAtEachRate)
{
    struct Case
    {
        int channels;
        uint32 rate;
        // Differs by rate, as 22050 Hz belongs to MPEG-2 and the other two to MPEG-1, which the
        // frame header tells apart.
        uint8 secondByte;
    };
    CMP3 mp3;
    test::LogCapture log;
    ASSERT_TRUE(mp3.init());
    EXPECT_TRUE(mp3.isAvailable());
    EXPECT_TRUE(log.contains(LogLevel::Info, u"MP3 デコーダーは libmpg123 を使用します。"));
    for (const Case c : {Case{1, 22050, 0xF3}, Case{2, 44100, 0xFB}, Case{2, 48000, 0xFB}})
    {
        SCOPED_TRACE(c.rate);
        // One second of sound. 44100 is not a multiple of the 1152 samples in an MPEG-1 frame, so
        // an exact length shows that the encoder's padding is cut off.
        const uint32 frames = c.rate;
        const Bytes file = test::MP3File(c.channels, frames, c.rate, 1000);
        ASSERT_GE(file.size(), 2u);
        EXPECT_EQ(file[0], 0xFF);
        EXPECT_EQ(file[1], c.secondByte);
        const Wave wave = Decode(mp3, file);
        EXPECT_EQ(wave.size(), frames);
        EXPECT_EQ(wave.samplingRate, c.rate);
        bool equal = true;
        for (const WaveSample& frame : wave.samples)
        {
            equal = equal && frame.left == frame.right;
        }
        EXPECT_TRUE(equal);
        // The tolerance grows with the rate: about 2.7 Hz at 22050 and 5.9 Hz at 48000.
        EXPECT_NEAR(test::DominantFrequency(wave), 1000.0, 2 * c.rate / 16384.0);
    }
}

TEST(MP3, NothingDecodableIsEmpty)
{
    CMP3 mp3;
    ASSERT_TRUE(mp3.init());
    EXPECT_TRUE(Decode(mp3, Bytes(5000, 0)).isEmpty());
    Bytes cut = test::MP3File(2, 44100, 44100, 440);
    cut.resize(200);
    // A cut file may still yield some frames, so the test asks just for less than the full second.
    EXPECT_TRUE(Decode(mp3, cut).size() < 44100);
}

TEST(MP3, AbsentLibraryHandsFilesToTheMediaComponent)
{
    test::LogCapture log;
    CMP3 absent("libmpg123-absent.so.0");
    EXPECT_FALSE(absent.init());
    EXPECT_FALSE(absent.isAvailable());
    EXPECT_TRUE(Decode(absent, test::MP3File(1, 1152, 22050, 440)).isEmpty());
    // Neither the failed init nor the decode logs a line, since another component can take over.
    EXPECT_TRUE(log.lines().empty());

    class RecordingMF final : public CMF
    {
    public:
        Wave decodeFile(const FilePath& path) override
        {
            paths.push_back(path);
            // Seven frames serve as a mark: the file written below is encoded from 1152, so a size
            // of 7 shows who answered.
            return Wave(7);
        }
        std::vector<FilePath> paths;
    };
    RecordingMF* media = nullptr;
    ComponentFactories factories;
    factories.set<ISorvantMF>([&] { return media = new RecordingMF; });
    factories.set<ISorvantMP3>([] { return new CMP3("libmpg123-absent.so.0"); });
    SorvantEngine engine(factories);
    SorvantEngine::GetMP3()->init();

    const std::filesystem::path path = test::NewScratchFolder() / "song.mp3";
    const Bytes file = test::MP3File(1, 1152, 22050, 440);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const String name = FromUTF8(path.string());
    EXPECT_EQ(Wave::Load(name).size(), 7u);
    // The media component was asked exactly once, with the path as given.
    EXPECT_EQ(media->paths, std::vector<FilePath>{name});
}

} // namespace
} // namespace sorv
