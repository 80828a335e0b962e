// The speech component on espeak-ng, speaking into a voice of the sound
// component on a manual sink. espeak-ng 1.51 reads kana but names each kanji
// as a foreign letter, so the texts are kana.
#include "engine/audio/CXAudio28.hpp"
#include "engine/speech/CSpeech.hpp"
#include "platform/speech/EspeakEngine.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ManualSoundPlatform.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sorv::test {

namespace {

constexpr uint32 Rate = 22050;
constexpr uint32 PassFrames = Rate / 100;

struct Heard
{
    std::size_t frames = 0;
    float peak = 0.0f;
    double energy = 0.0;
};

class SpeechOnEspeak : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sound.init()); }

    // Synthesised first and played after, so the voice never waits for the
    // synthesiser: the frames rendered are the speech's own length.
    Heard speak(const String& text, bool xml = false)
    {
        speech.pause();
        EXPECT_TRUE(speech.speak(text, 1041, xml));
        speech.waitUntilSynthesised();
        speech.resume();
        Heard heard;
        for (int pass = 0; pass < 2000 && speech.isSpeaking(); ++pass)
        {
            for (const float v : sink->render(PassFrames))
            {
                heard.peak = std::max(heard.peak, std::fabs(v));
                heard.energy += static_cast<double>(v) * v;
            }
            heard.frames += PassFrames;
        }
        return heard;
    }

    LogCapture log;
    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(Rate);
    CXAudio28 sound{ManualSoundPlatform(sink)};
    CSpeech speech{[] { return platform::speech::CreateEspeakEngine(); },
                   [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
                   { return sound.createStreamVoice(format, source); }};
};

TEST_F(SpeechOnEspeak, AnUnderscoreLengthensTheSpeechByItsPause)
{
    ASSERT_TRUE(speech.prepare(1041));
    EXPECT_TRUE(log.contains(LogLevel::Info, u"Speech"));
    const Heard plain = speak(u"あい");
    const Heard paused = speak(u"あ_い");
    EXPECT_GT(plain.peak, 0.05f);
    EXPECT_GT(paused.peak, 0.05f);
    EXPECT_GE(paused.frames, plain.frames + Rate * 180 / 1000);
}

// The caller's markup against the same speech without it, measured from
// the synthesised samples.
TEST_F(SpeechOnEspeak, TheCallersMarkupSetsPausesSpeedsAndLevels)
{
    enum class Measure
    {
        AddedSeconds, // at least
        LengthRatio,  // at least
        LevelDrop,    // decibels, at least
    };
    struct Case
    {
        const char16_t* plain;
        const char16_t* marked;
        Measure measure;
        double bound;
    };
    for (const Case& c : {
             Case{u"あい", u"あ<silence msec=\"1000\"/>い", Measure::AddedSeconds, 0.9},
             Case{u"あいうえおかきくけこ", u"<rate absspeed=\"-10\">あいうえおかきくけこ</rate>", Measure::LengthRatio,
                  1.5},
             Case{u"あいうえおかきくけこ", u"<rate speed=\"-5\"/><rate speed=\"-5\">あいうえおかきくけこ</rate>",
                  Measure::LengthRatio, 1.5},
             Case{u"<volume level=\"100\">あいうえお</volume>", u"<volume level=\"10\">あいうえお</volume>",
                  Measure::LevelDrop, 15.0},
         })
    {
        SCOPED_TRACE(ToUTF8(c.marked));
        const Heard plain = speak(c.plain, true);
        const Heard marked = speak(c.marked, true);
        ASSERT_GT(plain.peak, 0.05f);
        switch (c.measure)
        {
        case Measure::AddedSeconds:
            EXPECT_GE(static_cast<double>(marked.frames), static_cast<double>(plain.frames) + c.bound * Rate);
            break;
        case Measure::LengthRatio:
            EXPECT_GE(static_cast<double>(marked.frames), c.bound * static_cast<double>(plain.frames));
            break;
        case Measure::LevelDrop:
            EXPECT_GT(marked.peak, 0.0f);
            EXPECT_GE(10.0 * std::log10(plain.energy / marked.energy), c.bound);
            break;
        }
    }
}

} // namespace

} // namespace sorv::test
