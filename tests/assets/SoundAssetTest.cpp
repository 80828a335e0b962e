// Sound assets on real file watches in a folder of the test's own, and the
// program's sound component on our mixer with a manual sink the test steps.
#include "engine/assets/SoundAsset.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/audio/ISorvantSound.hpp"
#include "engine/audio/Wave.hpp"
#include "platform/audio/ManualSink.hpp"
#include "platform/audio/Mixer.hpp"
#include "tests/assets/AssetEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sorv;

namespace {

namespace pa = platform::audio;

constexpr uint32 Rate = 44100;

// The mixer renders only when the test asks; fades never step by
// themselves.
SoundPlatform ManualPlatform(std::shared_ptr<pa::ManualSink> sink)
{
    SoundPlatform p;
    p.createEngine = [] { return pa::CreateAudioEngine(); };
    p.openOutput = [sink](pa::OutputWarning) { return sink; };
    p.milliseconds = [] { return uint32(0); };
    p.updatePeriod = std::chrono::hours(1);
    p.makeStretcher = [](uint32) { return WaveStretcher(); };
    return p;
}

class SoundAssetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.started);
        ASSERT_TRUE(SorvantEngine::GetSound()->init());
    }

    // Each version of a file is told apart by the offset of its ramp.
    static int16 LeftAt(uint32 frame, int32 offset) { return static_cast<int16>((offset + frame) % 20000); }

    void writeSound(const std::string& name, uint32 frames, int32 offset)
    {
        Wave wave(frames, Rate);
        for (uint32 i = 0; i < frames; ++i)
        {
            wave.samples[i] = {LeftAt(i, offset), static_cast<int16>(-LeftAt(i, offset))};
        }
        const fs::path made = engine.madeFile(std::to_string(frames) + "-" + std::to_string(offset) + ".wav");
        ASSERT_TRUE(wave.save(test::PathText(made)));
        engine.writeInPlace(name, made);
    }
    // Whole passes of the mixer only, so that each render mixes what is
    // playing at its call.
    std::vector<float> renderPass() { return sink->render(pa::Mixer::PassFrames(Rate)); }
    double firstLeftHeard() { return renderPass()[0] * 32768.0; }

    std::shared_ptr<pa::ManualSink> sink = std::make_shared<pa::ManualSink>(Rate);
    test::AssetEngine engine{[this](test::TestEngine& t)
                             {
                                 t.backends.sound = [this] { return ManualPlatform(sink); };
                                 t.useReal<ISorvantSound>();
                             }};
};

} // namespace

TEST_F(SoundAssetTest, AReloadKeepsLoopVolumeSpeedPositionAndPlaying)
{
    const struct
    {
        const char* name;
        bool playing;
        uint32 newFrames;
        uint64 loopEndAfter;
    } cases[] = {
        {"playing", true, 10000, 8000},
        {"paused", false, 10000, 8000},
        // Clamped into the new file, not refused.
        {"playing, the new file shorter", true, 3000, 3000},
    };
    // Made with a loop that ends before the position set later: were the
    // position restored before the loop, it would be clamped into this one.
    LoopRange madeWith(true);
    madeWith.endSample = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeSound("a.wav", 10000, 0);
        ASSERT_TRUE(SoundAsset::Register(u"a", engine.path("a.wav"), madeWith, {}, AssetFlags::ReloadOnChange));
        SoundAsset before(u"a");
        ASSERT_FALSE(before.isEmpty());
        before.setLoop(true, 2000, 8000);
        before.setVolumeLR(0.5, 0.25);
        // Slower than the file: the converter passes whole frames as they
        // are, so the first frame heard is the file's own.
        before.setSpeed(0.75);
        before.setPositionSamples(5000);
        if (c.playing)
        {
            ASSERT_TRUE(before.play());
            renderPass();
        }
        const uint64 position = before.positionSamples();
        ASSERT_GE(position, 5000u);

        writeSound("a.wav", c.newFrames, 7);
        engine.frame();
        const SoundAsset after(u"a");
        ASSERT_FALSE(after.isEmpty());
        EXPECT_NE(after.id(), before.id());
        // The handle taken before keeps the old sound.
        EXPECT_EQ(before.wave().size(), 10000u);
        EXPECT_EQ(after.wave().size(), c.newFrames);
        EXPECT_TRUE(after.isLoop());
        EXPECT_EQ(after.loopBegin(), 2000u);
        EXPECT_EQ(after.loopEnd(), c.loopEndAfter);
        EXPECT_EQ(after.volumeLeft(), 0.5);
        EXPECT_EQ(after.volumeRight(), 0.25);
        EXPECT_EQ(after.speed(), 0.75);
        EXPECT_EQ(after.isPlaying(), c.playing);
        const uint64 start = std::min(position, c.loopEndAfter - 1);
        if (!c.playing)
        {
            EXPECT_EQ(after.positionSamples(), start);
        }
        // Only the new sound is heard, from where the old one was, at its
        // volume; a paused one is silent.
        before.release();
        EXPECT_NEAR(firstLeftHeard(), c.playing ? LeftAt(static_cast<uint32>(start), 7) * 0.5 : 0.0, 0.5);

        // The change is taken: the next frame makes nothing.
        const int creations = engine.assetCreations();
        engine.frame();
        EXPECT_EQ(engine.assetCreations(), creations);
        EXPECT_EQ(SoundAsset(u"a").id(), after.id());
        engine.registry().unregister(u"Sound", u"a");
    }
}

TEST_F(SoundAssetTest, OnlyAModificationWithReloadOnChangeMakesTheSoundAnew)
{
    const struct
    {
        const char* name;
        bool remove;
        int reloadsWithFlag;
    } cases[] = {{"write", false, 1}, {"delete", true, 0}};
    for (const uint32 flags : {0u, AssetFlags::ReloadOnChange})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (flags ? " with ReloadOnChange" : " without flags"));
            writeSound("a.wav", 1000, 0);
            ASSERT_TRUE(SoundAsset::Register(u"a", engine.path("a.wav"), {}, flags | AssetFlags::PreloadOnRegister));
            const uint32 first = SoundAsset(u"a").id();
            engine.frame();
            if (c.remove)
            {
                fs::remove(engine.folder / "a.wav");
            }
            else
            {
                writeSound("a.wav", 2000, 0);
            }
            const int creations = engine.assetCreations();
            engine.frame();
            const int reloads = flags ? c.reloadsWithFlag : 0;
            EXPECT_EQ(engine.assetCreations() - creations, reloads);
            const SoundAsset after(u"a");
            EXPECT_FALSE(after.isEmpty()); // a deleted file leaves it loaded
            EXPECT_EQ(after.id() == first, reloads == 0);
            engine.registry().unregister(u"Sound", u"a");
        }
    }
}

TEST_F(SoundAssetTest, AMissingFileGivesAnEmptySoundEveryTimeWithoutALine)
{
    EXPECT_FALSE(SoundAsset::Register(u"a", engine.path("a.wav"), {}, AssetFlags::PreloadOnRegister));
    engine.test.log.clear();
    const int creations = engine.assetCreations();
    for (int fetch = 0; fetch < 2; ++fetch)
    {
        EXPECT_TRUE(SoundAsset(u"a").isEmpty());
    }
    EXPECT_TRUE(engine.test.log.lines().empty());
    EXPECT_EQ(engine.assetCreations(), creations);
    writeSound("a.wav", 1000, 0);
    EXPECT_EQ(SoundAsset(u"a").wave().size(), 1000u);
}

TEST_F(SoundAssetTest, AFailedReloadLeavesItEmptyAndTheNextFetchTriesTheFileAgain)
{
    writeSound("a.wav", 1000, 0);
    ASSERT_TRUE(SoundAsset::Register(u"a", engine.path("a.wav"), {}, AssetFlags::ReloadOnChange));
    ASSERT_FALSE(SoundAsset(u"a").isEmpty());
    test::WriteFileBytes(engine.folder / "a.wav", "not a sound");
    engine.frame();
    EXPECT_TRUE(SoundAsset(u"a").isEmpty());
    // Counted as unloaded: a fetch loads the file as it is now.
    writeSound("a.wav", 2000, 0);
    EXPECT_EQ(SoundAsset(u"a").wave().size(), 2000u);
}

TEST_F(SoundAssetTest, HooksReplaceTheStepsOnTheFile)
{
    writeSound("a.wav", 1000, 0);
    writeSound("b.wav", 2000, 0);
    int updates = 0;
    int releases = 0;
    // The preload takes another file; the update and release hooks only
    // count, so the built-in reload and release never run.
    std::unique_ptr<IAsset> data = std::make_unique<SoundAssetData>(
        engine.path("a.wav"), LoopRange(false), 0, 2.0, Array<String>{}, AssetFlags::ReloadOnChange,
        [this](SoundAssetData& d)
        {
            d.sound = Sound(engine.path("b.wav"), d.loop);
            return true;
        },
        [&](SoundAssetData&) { return ++updates > 0; }, [&](SoundAssetData&) { return ++releases > 0; });
    ASSERT_TRUE(engine.registry().registerAsset(u"Sound", u"a", data, false));
    const SoundAsset first(u"a");
    EXPECT_EQ(first.wave().size(), 2000u);

    writeSound("a.wav", 3000, 0);
    engine.frame();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(engine.registry().release(u"Sound", u"a"));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(SoundAsset(u"a").id(), first.id());
}
