// Voices the sound component lends to components that make their own
// samples: fed from their source's callbacks, and inert once the component
// is gone.
#include "tests/sound/SoundFixture.hpp"

#include <list>

namespace sorv::test {

namespace {

// Submits a ramp of mono frames before each pass until it has given them
// all, and keeps each buffer until the voice hands it back.
class RampSource final : public StreamVoiceSource
{
public:
    explicit RampSource(std::size_t buffers, std::size_t frames = 441) : m_left(buffers), m_frames(frames) {}

    void onPassStart(uint32, pa::SourceVoice& voice) override
    {
        std::lock_guard lock(m_mutex);
        if (m_left == 0 || voice.state().buffersQueued > 0)
        {
            return;
        }
        --m_left;
        Array<int16>& frames = m_playing.emplace_back(m_frames);
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            frames[i] = static_cast<int16>(10 * (i + 1));
        }
        pa::AudioBuffer buffer;
        buffer.audioBytes = static_cast<uint32>(frames.size() * sizeof(int16));
        buffer.audioData = reinterpret_cast<const std::byte*>(frames.data());
        buffer.context = &frames;
        voice.submitBuffer(buffer);
    }
    void onBufferEnd(void* context) override
    {
        std::lock_guard lock(m_mutex);
        m_playing.remove_if([&](const Array<int16>& frames) { return &frames == context; });
        ++m_ended;
    }
    int ended()
    {
        std::lock_guard lock(m_mutex);
        return m_ended;
    }

private:
    std::mutex m_mutex;
    std::size_t m_left;
    const std::size_t m_frames;
    std::list<Array<int16>> m_playing;
    int m_ended = 0;
};

const pa::WaveFormat MonoAtTheSinkRate{pa::SampleType::Pcm16, 1, 44100};

TEST_F(SoundComponentTest, NoVoiceIsLentBeforeTheStartOrForAFormatTheMixerRefuses)
{
    RampSource source(1);
    CXAudio28 unstarted(platform);
    EXPECT_TRUE(unstarted.createStreamVoice(MonoAtTheSinkRate, source).isEmpty());
    ASSERT_TRUE(start());
    EXPECT_TRUE(sound->createStreamVoice({pa::SampleType::Pcm16, 3, 44100}, source).isEmpty());
    EXPECT_FALSE(sound->createStreamVoice(MonoAtTheSinkRate, source).isEmpty());
}

TEST_F(SoundComponentTest, ALentVoicePlaysWhatItsSourceSubmits)
{
    ASSERT_TRUE(start());
    RampSource source(2);
    StreamVoice voice = sound->createStreamVoice(MonoAtTheSinkRate, source);
    EXPECT_EQ(voice.queuedBuffers(), 0u);
    // Not started: nothing is asked of the source.
    EXPECT_EQ(LeftOf(render(441)), std::vector<int32>(441, 0));
    ASSERT_TRUE(voice.start());
    const std::vector<float> played = render(882);
    const std::vector<int32> left = LeftOf(played);
    EXPECT_EQ(left[0], 10);
    EXPECT_EQ(left[440], 4410);
    EXPECT_EQ(left[441], 10);
    EXPECT_EQ(RightOf(played), left);
    render(441);
    EXPECT_EQ(source.ended(), 2);
}

TEST_F(SoundComponentTest, AStoppedLentVoiceKeepsItsQueueAndAFlushDropsIt)
{
    ASSERT_TRUE(start());
    // Three passes of the mixer (441 frames each) in one buffer.
    RampSource source(1, 3 * 441);
    StreamVoice voice = sound->createStreamVoice(MonoAtTheSinkRate, source);
    ASSERT_TRUE(voice.start());
    render(441);
    voice.stop();
    EXPECT_EQ(voice.queuedBuffers(), 1u);
    EXPECT_EQ(LeftOf(render(441)), std::vector<int32>(441, 0));
    voice.flush();
    EXPECT_EQ(voice.queuedBuffers(), 0u);
    EXPECT_EQ(source.ended(), 0);
}

TEST_F(SoundComponentTest, ALentVoiceDoesNothingOnceTheComponentIsGone)
{
    ASSERT_TRUE(start());
    RampSource source(5);
    StreamVoice voice = sound->createStreamVoice(MonoAtTheSinkRate, source);
    ASSERT_TRUE(voice.start());
    render(100);
    sound.reset();
    EXPECT_TRUE(voice.isEmpty());
    EXPECT_FALSE(voice.start());
    voice.stop();
    voice.flush();
    EXPECT_EQ(voice.queuedBuffers(), 0u);
}

} // namespace

} // namespace sorv::test
