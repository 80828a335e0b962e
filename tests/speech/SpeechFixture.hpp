#pragma once
// The speech component on the fake synthesiser, speaking into a voice of
// the sound component on a manual sink at the synthesiser's rate, so every
// rendered frame is a sample of the synthesiser's as it stands.

#include "engine/audio/CXAudio28.hpp"
#include "engine/speech/CSpeech.hpp"
#include "engine/speech/SpeechLanguage.hpp"
#include "tests/support/FakeSpeechEngine.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ManualSoundPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sorv::test {

class SpeechTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(sound->init()); }

    // Voices the catalogue gives for the LCID in the category.
    void addVoice(std::string_view category, uint32 lcid, std::string token)
    {
        std::lock_guard lock(state->mutex);
        state->voices[std::string(category)][LanguageAttributesOf(lcid)].push_back(std::move(token));
    }
    static std::string LanguageAttributesOf(uint32 lcid) { return LanguageAttributes(lcid); }

    // The calls after the start, in order.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> all = state->calls();
        all.erase(std::remove(all.begin(), all.end(), "start"), all.end());
        return all;
    }
    // Passes of the mixer until the speech is over (at most `passes`); how
    // many frames were not silent.
    std::size_t renderUntilSilent(int passes = 500)
    {
        std::size_t sounding = 0;
        for (int i = 0; i < passes && speech->isSpeaking(); ++i)
        {
            for (const float v : sink->render(FakeSpeechEngine::Rate / 100))
            {
                sounding += v != 0.0f ? 1 : 0;
            }
        }
        return sounding / 2;
    }

    LogCapture log;
    std::shared_ptr<FakeSpeechState> state = std::make_shared<FakeSpeechState>();
    std::shared_ptr<platform::audio::ManualSink> sink =
        std::make_shared<platform::audio::ManualSink>(FakeSpeechEngine::Rate);
    std::unique_ptr<CXAudio28> sound = std::make_unique<CXAudio28>(ManualSoundPlatform(sink));
    // Asked on the speech worker; a test that drops the sound component does
    // so while the worker is idle.
    std::unique_ptr<CSpeech> speech =
        std::make_unique<CSpeech>([s = state] { return std::make_unique<FakeSpeechEngine>(s); },
                                  [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
                                  { return sound ? sound->createStreamVoice(format, source) : StreamVoice{}; });
};

} // namespace sorv::test
