#pragma once
// A speech synthesiser for tests: a catalogue the test fills, failures it
// chooses, and a journal of every call in order. Each speaking hands out
// chunks of a fixed sample until the text's chunks are out (or the test's
// own samples, chunk by chunk, when it gave some); a held engine
// hands out one and then empty chunks until its sink stops it. Shared
// state, so a test keeps a view of the engine the component owns.

#include "platform/speech/SpeechEngine.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sorv::test {

struct FakeSpeechState
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> journal;
    // Category and attributes to tokens; a category absent here cannot be
    // opened.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> voices;
    bool startFails = false;
    bool setVoiceFails = false;
    bool setRateFails = false;
    bool setVolumeFails = false;
    // Speaking goes on until the sink stops it.
    bool hold = false;
    int chunksPerText = 3;
    // When not empty, what each speaking says in place of the fixed chunks.
    std::vector<std::int16_t> samples;
    int speakingsBegun = 0;

    void record(std::string line)
    {
        std::lock_guard lock(mutex);
        journal.push_back(std::move(line));
        changed.notify_all();
    }
    std::vector<std::string> calls()
    {
        std::lock_guard lock(mutex);
        return journal;
    }
    void waitForSpeakings(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return speakingsBegun >= count; });
    }
};

class FakeVoiceCatalogue final : public platform::speech::VoiceCatalogue
{
public:
    explicit FakeVoiceCatalogue(std::shared_ptr<FakeSpeechState> state) : m_state(std::move(state)) {}

    std::optional<std::vector<std::string>> enumerate(std::string_view category,
                                                      std::string_view attributes) const override
    {
        std::lock_guard lock(m_state->mutex);
        const auto found = m_state->voices.find(std::string(category));
        if (found == m_state->voices.end())
        {
            return std::nullopt;
        }
        const auto tokens = found->second.find(std::string(attributes));
        return tokens == found->second.end() ? std::vector<std::string>{} : tokens->second;
    }

private:
    std::shared_ptr<FakeSpeechState> m_state;
};

class FakeSpeechEngine final : public platform::speech::SpeechEngine
{
public:
    static constexpr std::uint32_t Rate = 22050;
    static constexpr std::size_t ChunkSamples = 441;
    static constexpr std::int16_t Sample = 8000;

    explicit FakeSpeechEngine(std::shared_ptr<FakeSpeechState> state = std::make_shared<FakeSpeechState>())
        : m_state(std::move(state))
    {
    }

    bool start(std::string& missing) override
    {
        m_state->record("start");
        bool fails = false;
        {
            std::lock_guard lock(m_state->mutex);
            fails = m_state->startFails;
        }
        if (fails)
        {
            missing = "libfake-speech.so.0";
        }
        return !fails;
    }
    std::uint32_t sampleRate() const override { return Rate; }
    std::shared_ptr<const platform::speech::VoiceCatalogue> catalogue() override
    {
        return std::make_shared<FakeVoiceCatalogue>(m_state);
    }
    bool setVoice(const std::string& token) override
    {
        m_state->record("setVoice " + token);
        return !flag(&FakeSpeechState::setVoiceFails);
    }
    bool setRate(int rate) override
    {
        m_state->record("setRate " + std::to_string(rate));
        return !flag(&FakeSpeechState::setRateFails);
    }
    bool setVolume(int volume) override
    {
        m_state->record("setVolume " + std::to_string(volume));
        return !flag(&FakeSpeechState::setVolumeFails);
    }
    bool speak(std::string_view ssml, const platform::speech::SampleSink& sink) override
    {
        m_state->record("speak " + std::string(ssml));
        int chunks = 0;
        bool held = false;
        std::vector<std::int16_t> said;
        {
            // Read with the count, so a test that saw it begin can lift the hold.
            std::lock_guard lock(m_state->mutex);
            ++m_state->speakingsBegun;
            chunks = m_state->chunksPerText;
            held = m_state->hold;
            said = m_state->samples;
            m_state->changed.notify_all();
        }
        if (!said.empty())
        {
            for (std::size_t at = 0; at < said.size(); at += ChunkSamples)
            {
                const std::size_t count = std::min(ChunkSamples, said.size() - at);
                if (!sink(std::span<const std::int16_t>(said).subspan(at, count)))
                {
                    m_state->record("stopped " + std::string(ssml));
                    return true;
                }
            }
            return true;
        }
        const std::vector<std::int16_t> chunk(ChunkSamples, Sample);
        for (int i = 0; held || i < chunks; ++i)
        {
            const std::span<const std::int16_t> samples =
                held && i > 0 ? std::span<const std::int16_t>() : std::span<const std::int16_t>(chunk);
            if (!sink(samples))
            {
                m_state->record("stopped " + std::string(ssml));
                return true;
            }
            if (held)
            {
                std::this_thread::yield();
            }
        }
        return true;
    }

private:
    bool flag(bool FakeSpeechState::*member)
    {
        std::lock_guard lock(m_state->mutex);
        return m_state.get()->*member;
    }

    std::shared_ptr<FakeSpeechState> m_state;
};

} // namespace sorv::test
