// The component's start with each part of the voice engine failing or
// missing, the two back ends the factory chooses between, and shutdown.
#include "engine/audio/CXAudio27.hpp"
#include "tests/sound/SoundFixture.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace sorv::test {

namespace {

using SoundInit = SoundComponentTest;

// Breaks one part of the start per case, then checks that the failed component still answers calls
// by refusing them.
TEST_F(SoundInit, FailuresOfTheStartAreLoggedAndAnsweredFalse)
{
    struct Case
    {
        const char* name;
        std::function<void(SoundInit&)> inject;
        const char16_t* line;
    };
    const Case cases[] = {
        {"engine", [](SoundInit& t) { t.platform.createEngine = [] { return nullptr; }; },
         u"XAudio2 の初期化に失敗しました。"},
        {"mastering voice", [](SoundInit& t) { t.faults->masteringVoice = true; },
         u"XAudio2: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。"},
        {"source voice", [](SoundInit& t) { t.faults->sourceVoice = true; },
         u"XAudio2: Null Sound の作成に失敗しました。"},
    };
    for (const Case& c : cases)
    {
        // Each case begins from an intact platform with the voice flags lowered, otherwise the
        // previous case's failure would still be in force. The log is cleared because all cases
        // expect the same line from create(), and an old one would satisfy the check.
        platform = testPlatform();
        faults->masteringVoice = false;
        faults->sourceVoice = false;
        log.clear();
        c.inject(*this);
        EXPECT_FALSE(start()) << c.name;
        EXPECT_TRUE(log.contains(LogLevel::Fail, c.line)) << c.name;
        // An ignored failure leaves a component that makes no sound.
        EXPECT_EQ(create(RampWave(100)), 0u) << c.name;
        EXPECT_TRUE(log.contains(LogLevel::Fail, u"XAudio2: Sound の作成に失敗しました。")) << c.name;
        // Id 0 is the null sound, playable after a good start; here even that one has to refuse.
        EXPECT_FALSE(sound->play(0, 0.0)) << c.name;
        EXPECT_FALSE(sound->update()) << c.name;
        sound.reset();
    }
}

TEST_F(SoundInit, AVoiceThatCannotBeMadeFailsTheSound)
{
    ASSERT_TRUE(start());
    // Raised only after the start, so the null sound already has its voice and the fault hits
    // create() alone. Two lines are expected, one from the sound and one from the component.
    faults->sourceVoice = true;
    EXPECT_EQ(create(RampWave(100)), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Sound: CreateSourceVoice failed"));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"XAudio2: Sound の作成に失敗しました。"));
}

// Stopping needs a new source voice, so a fault raised during playback makes the stop itself meet
// the failure. The sound must still end up stopped and rewound, and refuse a later play().
TEST_F(SoundInit, AStopWhoseNewVoiceCannotBeMadeLeavesTheSoundSilentAndStopped)
{
    ASSERT_TRUE(start());
    const uint32 id = create(RampWave(44100));
    ASSERT_TRUE(sound->play(id, 0.0));
    // Moves playback off frame 0, so that the position of 0 checked below shows a rewind.
    render(4410);
    faults->sourceVoice = true;
    sound->stop(id, 0.0);
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"Sound: CreateSourceVoice failed"));
    EXPECT_FALSE(sound->isPlaying(id));
    EXPECT_EQ(sound->positionSamples(id), 0u);
    EXPECT_FALSE(sound->play(id, 0.0));
    const auto left = LeftOf(render(882));
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](int32 v) { return v == 0; }));
}

// Losing the reverb leaves 3D working, while losing either 3D part turns it off. In all three
// cases init() succeeds.
TEST_F(SoundInit, MissingOptionalPartsWarnAndTheStartGoesOnWithout3D)
{
    struct Case
    {
        const char* name;
        std::function<void(SoundPlatform&)> inject;
        const char16_t* warning;
    };
    const Case cases[] = {
        {"reverb", [](SoundPlatform& p) { p.hasReverb = false; }, u"CreateAudioReverb のロードに失敗しました。"},
        {"3D start", [](SoundPlatform& p) { p.has3DInitialize = false; },
         u"X3DAudioInitialize のロードに失敗しました。"},
        {"3D calculation", [](SoundPlatform& p) { p.has3DCalculate = false; }, nullptr},
    };
    for (const Case& c : cases)
    {
        platform = testPlatform();
        log.clear();
        c.inject(platform);
        ASSERT_TRUE(start()) << c.name;
        if (c.warning)
        {
            EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning)) << c.name;
        }
        // Made as a 3D sound, so a refusal below comes from the platform's lack of 3D and not from
        // the sound.
        const uint32 id = create(RampWave(1000), false, 1.0, true);
        const bool has3D = platform.has3DInitialize && platform.has3DCalculate;
        EXPECT_EQ(sound->update3D(id, {}, {}), has3D) << c.name;
        EXPECT_EQ(sound->playExtraVoice3D(id, {}, {}), has3D) << c.name;
        sound.reset();
    }
}

// A sink without a device name costs only a Fail line, and init() still succeeds. Each case also
// checks that the other case's line is absent.
TEST_F(SoundInit, TheOlderBackEndNamesItsDeviceOrGoesOnWithoutOne)
{
    struct Case
    {
        const char* device;
        LogLevel level;
        const char16_t* line;
        LogLevel otherLevel;
        const char16_t* other;
    };
    const char16_t* named = u"サウンドデバイス: ";
    const char16_t* unnamed = u"XAudio2: オーディオデバイス情報の取得に失敗しました。";
    const Case cases[] = {
        {"Built-in Audio Analog Stereo", LogLevel::Info, u"サウンドデバイス: Built-in Audio Analog Stereo",
         LogLevel::Fail, unnamed},
        {"", LogLevel::Fail, unnamed, LogLevel::Info, named},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // openOutput returns whatever sink holds when it is called, so the replacement must happen
        // before init().
        sink = std::make_shared<pa::ManualSink>(44100, c.device);
        sound = std::make_unique<CXAudio27>(platform);
        ASSERT_TRUE(sound->init()) << c.device;
        EXPECT_TRUE(log.contains(c.level, c.line)) << c.device;
        EXPECT_FALSE(log.contains(c.otherLevel, c.other)) << c.device;
        sound.reset();
    }
}

TEST_F(SoundInit, TheOlderBackEndStartsAlikeWithItsOwnLines)
{
    sound = std::make_unique<CXAudio27>(platform);
    ASSERT_TRUE(sound->init());
    const uint32 id = create(RampWave(5000));
    ASSERT_TRUE(sound->play(id, 0.0));
    // Frame 999 of the ramp has 2997 on the left, the same exact copy that the newer back end
    // gives.
    EXPECT_EQ(LeftOf(render(1000))[999], RampWave(5000).samples[999].left);
    sound.reset();

    // The engine and the reverb are both unavailable now, yet only one message box is expected.
    // The first component is already gone, so these changes affect just the next one.
    platform.createEngine = [] { return nullptr; };
    platform.hasReverb = false;
    std::vector<std::pair<String, String>> boxes;
    sound = std::make_unique<CXAudio27>(platform, [&](const String& caption, const String& text)
                                        { boxes.emplace_back(caption, text); });
    EXPECT_FALSE(sound->init());
    const String missing =
        u"XAudio2 の初期化に失敗しました。最新の DirectX ランタイムをインストールすることで解決する場合があります。";
    EXPECT_TRUE(log.contains(LogLevel::Fail, missing));
    // The box goes through the call it was handed, once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, String(u"初期化エラー"));
    EXPECT_EQ(boxes[0].second, missing);
}

TEST_F(SoundInit, TwoLifecyclesInOneProcessAndShutdownDoesNotWaitForTheUpdatePeriod)
{
    // The update thread sleeps an hour between its steps: a destructor that
    // waited for the sleep would hold this test until its timeout.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(start());
        const uint32 id = create(RampWave(44100), true);
        ASSERT_TRUE(sound->play(id, 0.0));
        render(4410);
        EXPECT_TRUE(sound->isPlaying(id));
        EXPECT_TRUE(sound->update());
        // Destroyed while the loop is still playing; the second round then shows that a new
        // component can start afterwards.
        sound.reset();
    }
}

} // namespace

} // namespace sorv::test
