// The program's speech component in the engine, on the engine's own sound
// component (on a manual sink) and the fake synthesiser of the test back
// ends. The sound component goes before the speech at shutdown.
#include "engine/core/SorvantEngine.hpp"
#include "engine/speech/CSpeech.hpp"
#include "tests/support/ManualSoundPlatform.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

namespace sorv::test {

namespace {

TEST(SpeechInEngine, SpeaksThroughTheEnginesSoundAndOutlivesIt)
{
    TestEngine te;
    auto sink = std::make_shared<platform::audio::ManualSink>(22050);
    te.backends.sound = [sink] { return ManualSoundPlatform(sink); };
    te.useReal<ISorvantSound>();
    ASSERT_TRUE(te.start());
    auto* speech = dynamic_cast<CSpeech*>(SorvantEngine::GetSpeech());
    ASSERT_NE(speech, nullptr);
    ASSERT_TRUE(speech->speak(u"あ", 0, false));
    // Every sample waits for the voice before the mixer passes, so none
    // renders ahead of the worker.
    speech->waitUntilSynthesised();
    ASSERT_TRUE(speech->isSpeaking());
    float peak = 0.0f;
    for (int pass = 0; pass < 100 && speech->isSpeaking(); ++pass)
    {
        for (const float v : sink->render(220))
        {
            peak = std::max(peak, v);
        }
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_FALSE(speech->isSpeaking());
    // Speaking again while the engine goes.
    {
        std::lock_guard lock(te.speech->mutex);
        te.speech->hold = true;
    }
    ASSERT_TRUE(speech->speak(u"い", 0, false));
    te.destroy();
    EXPECT_FALSE(te.speech->calls().empty());
}

TEST(SpeechInEngine, TheEnginesStartOpensNoMidiOutputAndStartsNoSynthesiser)
{
    TestEngine te;
    int outputs = 0;
    te.backends.midiOutput = [&outputs]
    {
        ++outputs;
        return std::make_unique<platform::midi::RecordingMidiOutput>();
    };
    ASSERT_TRUE(te.start());
    EXPECT_EQ(outputs, 0);
    EXPECT_TRUE(te.speech->calls().empty());
    EXPECT_TRUE(SorvantEngine::GetMidi()->sendMessage({0x90, 60, 1}));
    EXPECT_EQ(outputs, 1);
}

} // namespace

} // namespace sorv::test
