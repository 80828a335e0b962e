// The speech component's choices and calls on the fake synthesiser.
#include "tests/speech/SpeechFixture.hpp"

#include "platform/speech/VoiceCatalogue.hpp"

namespace sorv::test {

namespace {

namespace ps = platform::speech;

using Calls = std::vector<std::string>;

TEST_F(SpeechTest, NothingStartsBeforeTheFirstUse)
{
    speech->pause();
    speech->resume();
    EXPECT_FALSE(speech->isSpeaking());
    // Reads the fake's own list rather than calls(), which leaves out "start": here even a start
    // would be wrong.
    EXPECT_TRUE(state->calls().empty());
}

TEST_F(SpeechTest, AnEmptyTextIsSpokenInTheDefaultLanguage)
{
    addVoice(ps::DesktopVoices, 1041, "ja-voice");
    EXPECT_EQ(speech->getDefaultLanguage(), 1041u);
    // A language of 0 leaves the choice to the text. An empty one has no letters to go by, so the
    // default 1041 and its voice are taken, and the request still reaches the synthesiser.
    ASSERT_TRUE(speech->speak(u"", 0, false));
    speech->waitUntilSynthesised();
    EXPECT_EQ(calls(), (Calls{"setVoice ja-voice", "setRate 0", "setVolume 100", "speak "}));
    EXPECT_TRUE(log.contains(LogLevel::Info, u"Speech"));
}

TEST_F(SpeechTest, TheTextChoosesItsLanguageAndTheVoiceChangesOnlyWithIt)
{
    addVoice(ps::DesktopVoices, 1041, "ja-voice");
    addVoice(ps::DesktopVoices, 1033, "en-voice");
    // Each spoken to its end, so none cuts the one before off.
    for (const char16_t* text : {u"Hello, world!", u"Hello こんにちは", u"12:30"})
    {
        ASSERT_TRUE(speech->speak(text, 0, false));
        speech->waitUntilSynthesised();
    }
    // The second text mixes both scripts and goes to the Japanese voice. The third has no letters
    // and falls to the default, 1041, which is already in use, so no setVoice precedes it. Rate
    // and volume are sent again each time.
    EXPECT_EQ(calls(), (Calls{"setVoice en-voice", "setRate 0", "setVolume 100", "speak Hello, world!",
                              "setVoice ja-voice", "setRate 0", "setVolume 100", "speak Hello こんにちは", "setRate 0",
                              "setVolume 100", "speak 12:30"}));
}

TEST_F(SpeechTest, AVoiceOnlyInTheThirdCategoryIsFoundOnceAndThenCached)
{
    // The index operator creates the category with no voices in it, so the search meets one
    // category that is absent and one that is empty before it reaches the voice.
    state->voices[std::string(ps::ServerVoices)];
    addVoice(ps::OneCoreVoices, 1041, "onecore-ja");
    EXPECT_TRUE(speech->prepare(1041));
    EXPECT_TRUE(speech->prepare(1041));
    const std::vector<LoggedLine> lines = log.lines();
    // One line for two calls shows that the second prepare() took the voice from the cache and did
    // not search again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, String(u"Speech_OneCore"));
}

TEST_F(SpeechTest, WithoutAVoiceForTheLanguageTheDefaultVoiceSpeaks)
{
    // The false only reports that no voice matches. Speaking goes on regardless, with setVoice
    // given no token. Language 0 asks for no particular voice, so prepare(0) succeeds.
    EXPECT_FALSE(speech->prepare(1041));
    ASSERT_TRUE(speech->speak(u"あ", 1041, false));
    speech->waitUntilSynthesised();
    EXPECT_EQ(calls(), (Calls{"setVoice ", "setRate 0", "setVolume 100", "speak あ"}));
    EXPECT_TRUE(speech->prepare(0));
}

TEST_F(SpeechTest, RateAndVolumeAreClampedAndSentWithEachRequest)
{
    addVoice(ps::DesktopVoices, 1033, "en-voice");
    speech->setRate(15);
    EXPECT_EQ(speech->getRate(), 10);
    speech->setVolume(2.5);
    EXPECT_DOUBLE_EQ(speech->getVolume(), 1.0);
    ASSERT_TRUE(speech->speak(u"a", 1033, false));
    speech->waitUntilSynthesised();
    speech->setRate(-11);
    speech->setVolume(0.333);
    ASSERT_TRUE(speech->speak(u"b", 1033, false));
    // NaN is ignored and the 0.333 stays. It is sent as a whole percentage, 33, just as 1.0 is
    // sent as 100.
    speech->setVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(speech->getVolume(), 0.333);
    speech->waitUntilSynthesised();
    EXPECT_EQ(calls(), (Calls{"setVoice en-voice", "setRate 10", "setVolume 100", "speak a", "setRate -10",
                              "setVolume 33", "speak b"}));
}

TEST_F(SpeechTest, AnUnderscoreIsAPauseOf200Milliseconds)
{
    ASSERT_TRUE(speech->speak(u"A_B", 1033, false));
    speech->waitUntilSynthesised();
    EXPECT_EQ(calls().back(), "speak A<break time=\"200ms\"/>B");
}

TEST_F(SpeechTest, ASecondRequestPurgesTheFirstAndNeverTheReverse)
{
    {
        std::lock_guard lock(state->mutex);
        // Keeps the fake inside its first speaking until the flag is cleared. The flag is changed
        // under the mutex because the speech worker reads it from its own thread.
        state->hold = true;
    }
    ASSERT_TRUE(speech->speak(u"first", 1033, false));
    // The first request must really have begun before the second arrives; otherwise there would be
    // nothing to stop and no order to check.
    state->waitForSpeakings(1);
    {
        std::lock_guard lock(state->mutex);
        state->hold = false;
    }
    ASSERT_TRUE(speech->speak(u"second", 1033, false));
    speech->waitUntilSynthesised();
    const Calls all = calls();
    // The position of a call in the list, or the list's size if it is missing. A missing "stopped
    // first" therefore fails the second comparison.
    const auto at = [&](const std::string& call) { return std::find(all.begin(), all.end(), call) - all.begin(); };
    EXPECT_LT(at("speak first"), at("stopped first"));
    EXPECT_LT(at("stopped first"), at("speak second"));
    EXPECT_EQ(std::count(all.begin(), all.end(), "stopped second"), 0);
}

TEST_F(SpeechTest, AMissingSynthesiserIsWarnedOnceAndTriedAgainAtEachCall)
{
    // The start fails until the flag is cleared below. Each prepare() or speak() tries it again,
    // but only the first failure writes the warning.
    state->startFails = true;
    EXPECT_FALSE(speech->prepare(1041));
    EXPECT_FALSE(speech->speak(u"a", 0, false));
    EXPECT_FALSE(speech->isSpeaking());
    const std::vector<LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text,
              String(u"音声合成ライブラリ libfake-speech.so.0 を読み込めないため、読み上げは行いません。"));
    {
        std::lock_guard lock(state->mutex);
        state->startFails = false;
    }
    EXPECT_TRUE(speech->speak(u"a", 0, false));
    const Calls all = state->calls();
    // One start for prepare() and one for each of the two speak() calls. isSpeaking() does not try
    // to start anything.
    EXPECT_EQ(std::count(all.begin(), all.end(), "start"), 3);
    EXPECT_EQ(log.lines().size(), 1u);
}

// One setting the fake can be made to refuse. The name becomes part of the test's name, so it must
// consist of letters, digits or underscores.
struct SettingFault
{
    const char* name;
    // A pointer to the flag's member, so that a single test body can set any of the three flags.
    bool FakeSpeechState::*fault;
};

// Adds the parameter to the speech fixture, so these tests get the same component, sink and fake
// as the others.
class SpeechSettingFaults : public SpeechTest, public ::testing::WithParamInterface<SettingFault>
{
};

TEST_P(SpeechSettingFaults, RefuseTheRequestWithoutSpeaking)
{
    {
        std::lock_guard lock(state->mutex);
        // std::shared_ptr has no ->* operator, so the member pointer is applied to the raw
        // pointer.
        state.get()->*GetParam().fault = true;
    }
    EXPECT_FALSE(speech->speak(u"a", 1033, false));
    {
        std::lock_guard lock(state->mutex);
        state.get()->*GetParam().fault = false;
    }
    // The voice was not taken, so the next request selects it again.
    EXPECT_TRUE(speech->speak(u"b", 1033, false));
    speech->waitUntilSynthesised();
    const Calls all = calls();
    EXPECT_EQ(std::count(all.begin(), all.end(), "speak a"), 0);
    // One setVoice for each request, although both have the same language. Even when the voice
    // itself was accepted and the rate or volume failed, the component does not count it as
    // selected.
    EXPECT_EQ(std::count(all.begin(), all.end(), "setVoice "), 2);
}

// The last argument names each case after its setting, so a failure shows up as .../SetRate
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Faults, SpeechSettingFaults,
                         ::testing::Values(SettingFault{"SetVoice", &FakeSpeechState::setVoiceFails},
                                           SettingFault{"SetRate", &FakeSpeechState::setRateFails},
                                           SettingFault{"SetVolume", &FakeSpeechState::setVolumeFails}),
                         [](const ::testing::TestParamInfo<SettingFault>& info) { return info.param.name; });

TEST_F(SpeechTest, TheSamplesPlayThroughTheLentVoice)
{
    ASSERT_TRUE(speech->speak(u"a", 1033, false));
    speech->waitUntilSynthesised();
    // All samples are made but none is played yet, and that still counts as speaking.
    EXPECT_TRUE(speech->isSpeaking());
    const std::vector<float> first = sink->render(FakeSpeechEngine::Rate / 100);
    // The first two floats are the left and right of one frame: the mono sample goes to both sides
    // unchanged, scaled from 16 bits by 32768.
    EXPECT_FLOAT_EQ(first[0], FakeSpeechEngine::Sample / 32768.0f);
    EXPECT_FLOAT_EQ(first[1], FakeSpeechEngine::Sample / 32768.0f);
    // The frames rendered above are added to those counted here. Together they are the fake's
    // three chunks, so no sample is lost or played twice.
    EXPECT_EQ(renderUntilSilent() + FakeSpeechEngine::Rate / 100, 3 * FakeSpeechEngine::ChunkSamples);
    EXPECT_FALSE(speech->isSpeaking());
}

TEST_F(SpeechTest, APauseStopsTheVoiceAndAResumeGoesOn)
{
    ASSERT_TRUE(speech->speak(u"a", 1033, false));
    speech->waitUntilSynthesised();
    speech->pause();
    // A paused speech still counts as speaking, so the loop in renderUntilSilent() would not end
    // by itself soon; 20 passes are enough to show the silence.
    EXPECT_EQ(renderUntilSilent(20), 0u);
    EXPECT_TRUE(speech->isSpeaking());
    speech->resume();
    // All three chunks come after the resume, so the pause dropped nothing from the queue.
    EXPECT_EQ(renderUntilSilent(), 3 * FakeSpeechEngine::ChunkSamples);
}

TEST_F(SpeechTest, ANewRequestCutsOffWhatTheOldOneStillPlays)
{
    ASSERT_TRUE(speech->speak(u"old", 1033, false));
    speech->waitUntilSynthesised();
    sink->render(FakeSpeechEngine::Rate / 100);
    ASSERT_TRUE(speech->speak(u"new", 1033, false));
    speech->waitUntilSynthesised();
    // Exactly the three chunks of the new text. Anything left of the old one, of which only 10 ms
    // had played, would raise the count.
    EXPECT_EQ(renderUntilSilent(), 3 * FakeSpeechEngine::ChunkSamples);
}

TEST_F(SpeechTest, TheSpeechOutlivesTheSoundComponent)
{
    ASSERT_TRUE(speech->speak(u"a", 1033, false));
    // Leaves the worker idle, so that it is not asking for a voice while the sound component is
    // taken away.
    speech->waitUntilSynthesised();
    // The component frees the voice it lent; the speech's handle then does nothing.
    sound.reset();
    speech->pause();
    speech->resume();
    // Accepted though no voice can be lent any more: the fixture's factory now returns an empty
    // StreamVoice. The speech is then destroyed without waiting for this request.
    EXPECT_TRUE(speech->speak(u"b", 1033, false));
    speech.reset();
}

} // namespace

} // namespace sorv::test
