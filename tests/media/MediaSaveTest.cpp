/*
 * Saves a generated tone through the engine's media component and checks what is left on disk.
 * MediaEngine starts an engine with CMF and CMP3, which the tests then reach through
 * SorvantEngine's static getters, so one has to be alive before anything is saved or loaded. The
 * round trip loads the files again and measures the tone; the other tests make saving fail through
 * bad arguments or a changed MediaService. Most of them compare the temporary folder before and
 * after, since neither success nor failure may leave anything there.
 */
#include "engine/audio/CMP3.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/CMF.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace sorv {
namespace {

// One second at 48000 Hz, so 48000 frames. Half amplitude leaves headroom for what lossy coding
// adds to the peaks.
Wave Tone()
{
    return Wave(
        1.0, [](double t) { return 0.5 * std::sin(2 * std::numbers::pi * 440 * t); }, 48000);
}

// Lists the whole folder and not just the engine's files, so comparing two results needs nothing
// else to write there in between.
std::set<std::filesystem::path> TempFiles()
{
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(ToUTF8(FileSystem::TempFolder())))
    {
        files.insert(entry.path());
    }
    return files;
}

// The engine with the media component and the MP3 component by the given
// soname, both started.
struct MediaEngine
{
    explicit MediaEngine(std::string mp3Soname = CMP3::LibraryName,
                         const platform::media::MediaService& service = platform::media::LinkedMediaService())
        : engine(
              [&]
              {
                  ComponentFactories factories;
                  // The factories hold their own copies of the service and the soname, so they do
                  // not depend on the constructor's arguments, which may be temporaries.
                  factories.set<ISorvantMF>([service] { return new CMF(service); });
                  factories.set<ISorvantMP3>([mp3Soname] { return new CMP3(mp3Soname); });
                  return factories;
              }())
    {
        // The results are not checked, because one case passes a soname that is meant to be absent
        // and has to carry on without that library.
        SorvantEngine::GetMF()->init();
        SorvantEngine::GetMP3()->init();
    }
    SorvantEngine engine;
};

TEST(MediaSave, RoundTripsKeepTheTone)
{
    struct Case
    {
        const char* name;
        const char* mp3Soname;
        // The rate after loading. The tone goes in at 48000, so the 44100 rows also cover a change
        // of rate.
        uint32 rate;
        // Frames the codec adds at the ends, at the output rate.
        std::size_t padding;
        // 0 leaves the bit rate unchecked.
        double bitRate;
    };
    const Case cases[] = {
        {"tone.mp3", CMP3::LibraryName, 48000, 2400, 192000},
        {"tone-without-mpg123.mp3", "libmpg123-absent.so.0", 48000, 2400, 192000},
        {"tone.m4a", CMP3::LibraryName, 44100, 2048, 160000},
        {"tone.wma", CMP3::LibraryName, 44100, 4096, 0},
    };
    const auto folder = test::NewScratchFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The soname is fixed when the component is made, so each case needs an engine of its own.
        MediaEngine media(c.mp3Soname);
        const String path = test::PathText(folder / c.name);
        const auto before = TempFiles();
        ASSERT_TRUE(Tone().save(path));
        EXPECT_EQ(TempFiles(), before);
        // By content: the name given to the loader has no extension.
        const auto plain = folder / (std::string(c.name) + ".sound");
        std::filesystem::copy_file(folder / c.name, plain);
        const Wave loaded = Wave::Load(test::PathText(plain));
        EXPECT_EQ(loaded.samplingRate, c.rate);
        // One second of sound makes the expected frame count equal to the rate: tone.m4a may come
        // back with 42052 to 46148 frames.
        EXPECT_LE(loaded.size(), c.rate + c.padding);
        EXPECT_GE(loaded.size() + c.padding, c.rate);
        EXPECT_GT(test::ToneSNR(loaded, 440, false), 20.0);
        EXPECT_GT(test::ToneSNR(loaded, 440, true), 20.0);
        if (c.bitRate > 0)
        {
            const Optional<AudioProperty> property = SorvantEngine::GetMF()->getProperty(path);
            ASSERT_TRUE(property.hasValue());
            // Allows 15 percent either way, which for 192000 means 163200 to 220800.
            EXPECT_NEAR(property.value().bitrate, c.bitRate, c.bitRate * 0.15);
        }
    }
}

TEST(MediaSave, FailuresLeaveNoFiles)
{
    MediaEngine media;
    const auto folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "file", "a regular file");
    const auto before = TempFiles();
    ISorvantMF* mf = SorvantEngine::GetMF();
    // Below a regular file nothing can be made.
    EXPECT_FALSE(Tone().save(test::PathText(folder / "file" / "tone.mp3")));
    // Quality and index outside their tables.
    for (const auto& [format, quality, index] : {std::tuple{AudioFormat::AAC, -1, 10},
                                                 {AudioFormat::AAC, 4, 10},
                                                 {AudioFormat::MP3, 2, -1},
                                                 {AudioFormat::MP3, 2, 14}})
    {
        // Each row has one value out of range and the other within it, so every bound is tested by
        // itself: -1 and 4 for the quality, -1 and 14 for the index.
        EXPECT_FALSE(mf->save(test::PathText(folder / "table"), Tone(), format, quality, index));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "table"));
    // A wave without samples is refused although its format, quality and index are valid.
    EXPECT_FALSE(mf->save(test::PathText(folder / "tone.ogg.mp3"), Wave(), AudioFormat::MP3, 2, 10));
    EXPECT_EQ(TempFiles(), before);
    // The one entry is the regular file made above; no attempt added another.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// Two levels are missing, so the whole chain has to be made and not just the last folder.
TEST(MediaSave, MissingFoldersAreMade)
{
    MediaEngine media;
    const auto folder = test::NewScratchFolder() / "new" / "folder";
    EXPECT_TRUE(Tone().save(test::PathText(folder / "tone.wma")));
    EXPECT_GT(std::filesystem::file_size(folder / "tone.wma"), 1000u);
}

// An empty EncoderInfo stands for an encoder that is not there. Other names get their real answer.
platform::media::EncoderInfo WithoutMP3Encoder(const std::string& name)
{
    return name == "libmp3lame" ? platform::media::EncoderInfo{} : platform::media::QueryEncoder(name);
}

TEST(MediaSave, AMissingEncoderNamesEveryStep)
{
    platform::media::MediaService service = platform::media::LinkedMediaService();
    // Has to be set before the engine is made, since the factory copies the service.
    service.queryEncoder = WithoutMP3Encoder;
    MediaEngine media(CMP3::LibraryName, service);
    const auto folder = test::NewScratchFolder();
    const auto before = TempFiles();
    test::LogCapture log;
    EXPECT_FALSE(Tone().save(test::PathText(folder / "tone.mp3")));
    std::vector<String> lines;
    for (const test::LoggedLine& line : log.lines())
    {
        lines.push_back(line.text);
    }
    const std::vector<String> expected{u"Failed: MFTranscodeGetAudioOutputAvailableTypes() MP3",
                                       u"Failed: GetElementCount() MP3",
                                       u"Failed: GetElement() MP3",
                                       u"Failed: QueryInterface() MP3",
                                       u"Failed: MFCreateAttributes() MP3",
                                       u"Failed: CopyAllItems() MP3",
                                       u"configureAudioOutputMP3 に失敗しました。"};
    // The full list is compared, so the order counts and no further line may appear. One missing
    // encoder is reported at every step that depended on it, down to the closing summary.
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(SorvantEngine::GetMF()->isSupported(AudioFormat::MP3));
    // The missing MP3 encoder must not affect the other formats.
    EXPECT_TRUE(SorvantEngine::GetMF()->isSupported(AudioFormat::AAC));
    EXPECT_FALSE(std::filesystem::exists(folder / "tone.mp3"));
    EXPECT_EQ(TempFiles(), before);
}

// Writes part of a file, then fails, as an encoder that breaks off would.
platform::media::EncodeStatus BreaksOff(const platform::media::PcmInput&, const platform::media::EncodeSettings&,
                                        platform::media::ByteOutput& output)
{
    output.write("partial", 7);
    return platform::media::EncodeStatus::EncodeFailed;
}

// Saves once over an existing file and once to a new name. The seven bytes written before the
// failure may reach neither: the old content stays and the new name is never created.
TEST(MediaSave, AFailedEncodingKeepsTheOldFile)
{
    platform::media::MediaService service = platform::media::LinkedMediaService();
    service.encodeAudio = BreaksOff;
    MediaEngine media(CMP3::LibraryName, service);
    const auto folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "old.m4a", "old");
    const auto before = TempFiles();
    test::LogCapture log;
    EXPECT_FALSE(Tone().save(test::PathText(folder / "old.m4a")));
    EXPECT_FALSE(Tone().save(test::PathText(folder / "new.m4a")));
    EXPECT_EQ(test::ReadFileBytes(folder / "old.m4a"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.m4a"));
    // Only old.m4a remains, so no half-written file was left beside the target either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_EQ(TempFiles(), before);
    EXPECT_EQ(log.lines().back().text, String(u"encodeToFile に失敗しました。"));
}

} // namespace
} // namespace sorv
