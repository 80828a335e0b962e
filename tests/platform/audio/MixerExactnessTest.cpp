/*
 * Holds the mixer to exact sample values at equal source and output rates, and to exact counts in
 * voice states and callbacks. The test drives the mixer: each render call runs the passes for the
 * frames it asks for, and the voice callbacks run within them, so results can be read as soon as
 * it returns. At 48 kHz the expected numbers rest on passes of 480 frames. The last test covers
 * which voices can be made at all, and that source voices need a mastering voice first.
 */
#include "tests/platform/audio/MixerFixture.hpp"

#include <array>

namespace sorv::platform::audio::testing {
namespace {

// Records what the mixer reports. The ended contexts are kept in the order the buffers finish.
struct CountingCallback : VoiceCallback
{
    void onPassStart(std::uint32_t bytes) override
    {
        ++passes;
        lastRequired = bytes;
    }
    void onStreamEnd() override { ++streamEnds; }
    void onBufferEnd(void* context) override { ended.push_back(context); }

    int passes = 0;
    // Bytes the latest pass lacked beyond what was queued, 0 while the queue covers it; each pass
    // overwrites it.
    std::uint32_t lastRequired = 0;
    int streamEnds = 0;
    std::vector<void*> ended;
};

// Feeds the loop [begin, end) of a wave from the pass-start callback, only
// as much as each pass asks for.
struct LoopFeeder : VoiceCallback
{
    LoopFeeder(const std::vector<std::int16_t>& wave, std::uint32_t begin, std::uint32_t end)
        : wave(wave), begin(begin), end(end), cursor(begin)
    {
    }
    // Four bytes are one stereo frame of 16-bit samples. With the loop [1000, 3000) and the cursor
    // at 2920, a request for 1920 bytes is 480 frames: the first buffer takes the 80 up to 3000,
    // the cursor returns to 1000, and a second buffer takes the other 400.
    void onPassStart(std::uint32_t bytes) override
    {
        std::uint32_t frames = bytes / 4;
        while (frames > 0)
        {
            const std::uint32_t take = std::min(frames, end - cursor);
            AudioBuffer buffer;
            buffer.audioBytes = take * 4;
            buffer.audioData = reinterpret_cast<const std::byte*>(wave.data() + 2 * cursor);
            EXPECT_TRUE(voice->submitBuffer(buffer));
            frames -= take;
            // Returning to begin on reaching end keeps end - cursor above 0, so every round takes
            // at least one frame and the loop finishes. This needs begin < end.
            cursor = cursor + take == end ? begin : cursor + take;
        }
    }

    // A reference, so the wave has to outlive the feeder.
    const std::vector<std::int16_t>& wave;
    const std::uint32_t begin;
    const std::uint32_t end;
    std::uint32_t cursor;
    // Set after construction, as the voice is itself made with the feeder as its callback; it must
    // be set before the first pass runs.
    SourceVoice* voice = nullptr;
};

using MixerExactness = MixerFixture;

TEST_F(MixerExactness, ARatioOfOneAtEqualRatesCopiesTheSourceAndEndsTheStreamOnce)
{
    CountingCallback callback;
    const auto pcm = StereoRamp(2000);
    const auto floats = Sine(700, 1000.0, 48000);
    auto stereo = stereo16(48000, &callback);
    auto mono = monoFloat();
    ASSERT_TRUE(stereo && mono);
    // Only its address matters, as a mark to recognise the buffer by in onBufferEnd.
    int context = 0;
    AudioBuffer first = BufferOf(pcm, EndOfStream);
    first.context = &context;
    ASSERT_TRUE(stereo->submitBuffer(first));
    ASSERT_TRUE(mono->submitBuffer(BufferOf(floats, EndOfStream)));
    stereo->start();
    mono->start();

    // Both sources end inside a pass: the mono one at frame 700 of 480 to 959, the stereo one at
    // 2000 of 1920 to 2399. The rest of each pass has to be silence.
    const auto out = sink->render(2400);
    for (std::uint32_t i = 0; i < 2400; ++i)
    {
        const float left = i < 2000 ? pcm[2 * i] / 32768.0f : 0.0f;
        const float right = i < 2000 ? pcm[2 * i + 1] / 32768.0f : 0.0f;
        const float both = i < 700 ? floats[i] : 0.0f;
        // The mono voice is added to both sides in full.
        ASSERT_EQ(out[2 * i], left + both) << i;
        ASSERT_EQ(out[2 * i + 1], right + both) << i;
    }
    EXPECT_EQ(callback.streamEnds, 1);
    EXPECT_EQ(callback.ended, std::vector<void*>{&context});
    EXPECT_EQ(stereo->state().buffersQueued, 0u);
    EXPECT_EQ(stereo->state().samplesPlayed, 0u); // reset by the stream's end

    // Rendering past the end must not report it again.
    sink->render(960);
    EXPECT_EQ(callback.streamEnds, 1);
}

TEST_F(MixerExactness, ALoopFedFromThePassStartRepeatsItsSegmentWithoutAGap)
{
    const auto wave = StereoRamp(4000);
    LoopFeeder feeder(wave, 1000, 3000);
    auto voice = stereo16(48000, &feeder);
    feeder.voice = voice.get();
    voice->start(); // nothing queued: the first pass is fed by its own callback

    const auto out = sink->render(4800);
    for (std::uint32_t k = 0; k < 4800; ++k)
    {
        // The loop starts over at k = 2000, in the middle of the pass from 1920 to 2399, so the
        // seam is tested inside a pass and not only at its edge.
        const std::uint32_t frame = 1000 + k % 2000;
        ASSERT_EQ(out[2 * k], wave[2 * frame] / 32768.0f) << k;
        ASSERT_EQ(out[2 * k + 1], wave[2 * frame + 1] / 32768.0f) << k;
    }
    EXPECT_EQ(voice->state().samplesPlayed, 4800u);
}

TEST_F(MixerExactness, StopAndStartKeepTheQueueAndThePosition)
{
    CountingCallback callback;
    const auto wave = StereoRamp(3000);
    auto voice = stereo16(48000, &callback);
    const AudioBuffer whole = BufferOf(wave);
    ASSERT_TRUE(voice->submitBuffer(whole));
    // The same data again, but only frames 2500 to 2599, which makes 3000 + 100 = 3100 frames to
    // play.
    AudioBuffer tail = whole;
    tail.playBegin = 2500;
    tail.playLength = 100;
    ASSERT_TRUE(voice->submitBuffer(tail));

    sink->render(480);
    EXPECT_EQ(voice->state().samplesPlayed, 0u); // not started yet
    EXPECT_EQ(callback.passes, 0);

    voice->start();
    sink->render(480);
    EXPECT_EQ(voice->state().samplesPlayed, 480u);
    EXPECT_EQ(voice->state().buffersQueued, 2u);
    EXPECT_EQ(callback.lastRequired, 0u);

    voice->stop();
    const auto paused = sink->render(480);
    EXPECT_EQ(Peak(paused, 0, 0, 480), 0.0f);
    EXPECT_EQ(voice->state().samplesPlayed, 480u);

    voice->start();
    const auto resumed = sink->render(480);
    // The silent pass while stopped used up nothing: playing goes on at frame 480.
    EXPECT_EQ(resumed[0], wave[2 * 480] / 32768.0f);
    EXPECT_EQ(voice->state().samplesPlayed, 960u);

    // 3100 frames in all: the pass that runs past them is told what it lacks.
    sink->render(480 * 4);
    EXPECT_EQ(voice->state().samplesPlayed, 2880u);
    sink->render(480);
    // After 2880 frames 220 of the 3100 are left, so a pass of 480 lacks 260 frames, or 1040
    // bytes.
    EXPECT_EQ(callback.lastRequired, (480u - 220u) * 4u);
    sink->render(480);
    EXPECT_EQ(voice->state().buffersQueued, 0u);
    EXPECT_EQ(voice->state().samplesPlayed, 3100u); // no end of stream was marked
    EXPECT_EQ(callback.streamEnds, 0);

    voice->flushBuffers();
    // Flushing leaves the count alone; in the first test the end of the stream set it back to 0.
    EXPECT_EQ(voice->state().samplesPlayed, 3100u);
}

TEST_F(MixerExactness, FlushedBuffersAreNotPlayed)
{
    const auto wave = StereoRamp(2000);
    auto voice = stereo16();
    ASSERT_TRUE(voice->submitBuffer(BufferOf(wave)));
    voice->start();
    sink->render(480);
    // Drops the buffer in the middle of playing, with 1520 of its frames left; the voice stays
    // started and gives silence.
    voice->flushBuffers();
    EXPECT_EQ(voice->state().buffersQueued, 0u);
    EXPECT_EQ(Peak(sink->render(480), 1, 0, 480), 0.0f);
}

TEST_F(MixerExactness, SubmissionsOutsideTheFramesAreRefused)
{
    auto voice = stereo16();
    const auto wave = StereoRamp(100);
    struct Case
    {
        std::uint32_t bytes;
        std::uint32_t begin;
        std::uint32_t length;
    };
    // The wave has 100 frames, 400 bytes. Refused are no bytes at all, 402 bytes, which is no
    // whole number of frames, a start at frame 100, just past the last one, and a range from 50 to
    // 101.
    for (const Case& c : {Case{0, 0, 0}, Case{402, 0, 0}, Case{400, 100, 0}, Case{400, 50, 51}})
    {
        AudioBuffer buffer = BufferOf(wave);
        buffer.audioBytes = c.bytes;
        buffer.playBegin = c.begin;
        buffer.playLength = c.length;
        EXPECT_FALSE(voice->submitBuffer(buffer)) << c.bytes << " " << c.begin << " " << c.length;
    }
    // The queue still takes its full number here, so the refused buffers above used up no place.
    for (std::uint32_t i = 0; i < MaxQueuedBuffers; ++i)
    {
        ASSERT_TRUE(voice->submitBuffer(BufferOf(wave)));
    }
    EXPECT_FALSE(voice->submitBuffer(BufferOf(wave)));
    EXPECT_EQ(voice->state().buffersQueued, MaxQueuedBuffers);
}

TEST(MixerVoices, AreMadeOnlyForFormatsTheMixerPlaysAndUnderAMasteringVoice)
{
    auto engine = CreateAudioEngine();
    const WaveFormat stereo{SampleType::Pcm16, 2, 44100};
    // The format is a good one, accepted further down; only the mastering voice is lacking.
    EXPECT_EQ(engine->createSourceVoice(stereo, 0, 1.0f, nullptr), nullptr);

    auto sink = std::make_shared<ManualSink>(44100);
    auto master = engine->createMasteringVoice(sink);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->channelMask(), 3u);
    EXPECT_EQ(master->channels(), 2u);
    EXPECT_EQ(master->sampleRate(), 44100u);
    // Refused while the first mastering voice lives, although the sink is a new one.
    EXPECT_EQ(engine->createMasteringVoice(std::make_shared<ManualSink>(48000)), nullptr);

    struct Case
    {
        WaveFormat format;
        std::uint32_t flags;
        float maxRatio;
        bool made;
    };
    // Each refused case differs from an accepted stereo one in a single value, so that value alone
    // is the reason.
    const std::array cases{
        Case{stereo, 0, 2.0f, true},
        Case{{SampleType::Float32, 1, 44100}, VoiceUseFilter, 2.0f, true},
        Case{{SampleType::Pcm16, 3, 44100}, 0, 2.0f, false},
        Case{{SampleType::Pcm16, 0, 44100}, 0, 2.0f, false},
        Case{{SampleType::Pcm16, 2, 999}, 0, 2.0f, false},
        Case{{static_cast<SampleType>(2), 2, 44100}, 0, 2.0f, false},
        Case{stereo, 0x1, 2.0f, false},
        Case{stereo, 0, 1025.0f, false},
        Case{stereo, 0, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(engine->createSourceVoice(c.format, c.flags, c.maxRatio, nullptr) != nullptr, c.made)
            << c.format.channels << " " << c.format.sampleRate << " " << c.maxRatio;
    }

    // Releasing the mastering voice puts the engine back to its start: source voices are refused
    // again, and a new mastering voice may have another rate.
    master.reset();
    EXPECT_EQ(engine->createSourceVoice(stereo, 0, 1.0f, nullptr), nullptr);
    EXPECT_NE(engine->createMasteringVoice(std::make_shared<ManualSink>(48000)), nullptr);
}

} // namespace
} // namespace sorv::platform::audio::testing
