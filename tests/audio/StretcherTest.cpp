/*
 * Drives CSoundTouch and WaveStretcher against a fake function table that logs calls, keeps the
 * samples put in and hands out samples queued by the test. Whole-wave tests call stretch, which
 * creates, feeds, flushes and destroys an instance in one go; streaming tests hold a WaveStretcher
 * whose instance lasts across calls. Tests outside the fixture load a library by name or by
 * default, to cover its absence and its real effect on length and pitch.
 */
#include "engine/audio/CSoundTouch.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace sorv {
namespace {

// What the fake library was asked, in order.
struct Recorder
{
    std::vector<std::string> calls;
    std::vector<float> put;
    std::deque<float> ready;
};
// Global because the fake's lambdas capture nothing. Its address is also the instance handle, and
// assigning {} replaces the contents without moving the object, so handles stay valid across a
// reset.
Recorder g_recorder;

// std::to_string prints six decimals, so a float widened to double and the double a test expects
// give the same text: 0.1f and 0.1 both become 0.100000.
std::string Call(const char* name, double value)
{
    return std::string(name) + " " + std::to_string(value);
}

SoundTouchFunctions RecordingFunctions()
{
    SoundTouchFunctions f;
    f.createInstance = []() -> SoundTouchHandle
    {
        g_recorder.calls.push_back("create");
        return &g_recorder;
    };
    f.destroyInstance = [](SoundTouchHandle) { g_recorder.calls.push_back("destroy"); };
    f.setRate = [](SoundTouchHandle, float v) { g_recorder.calls.push_back(Call("rate", v)); };
    f.setTempo = [](SoundTouchHandle, float v) { g_recorder.calls.push_back(Call("tempo", v)); };
    f.setPitchSemiTones = [](SoundTouchHandle, float v) { g_recorder.calls.push_back(Call("pitch", v)); };
    f.setChannels = [](SoundTouchHandle, uint32 v) { g_recorder.calls.push_back("channels " + std::to_string(v)); };
    f.setSampleRate = [](SoundTouchHandle, uint32 v) { g_recorder.calls.push_back("sampleRate " + std::to_string(v)); };
    f.putSamples = [](SoundTouchHandle, const float* values, uint32 n)
    {
        g_recorder.calls.push_back("put " + std::to_string(n));
        // n counts stereo frames, so the interleaved buffer holds 2 * n floats.
        g_recorder.put.insert(g_recorder.put.end(), values, values + 2 * n);
    };
    f.numSamples = [](SoundTouchHandle) { return static_cast<uint32>(g_recorder.ready.size() / 2); };
    f.receiveSamples = [](SoundTouchHandle, float* out, uint32 max)
    {
        // The ready queue is counted in floats but handed out in whole frames, at most max of
        // them; an empty queue returns 0.
        const uint32 n = std::min<uint32>(max, static_cast<uint32>(g_recorder.ready.size() / 2));
        for (uint32 i = 0; i < 2 * n; ++i)
        {
            out[i] = g_recorder.ready.front();
            g_recorder.ready.pop_front();
        }
        return n;
    };
    f.flush = [](SoundTouchHandle) { g_recorder.calls.push_back("flush"); };
    return f;
}

class Stretcher : public ::testing::Test
{
protected:
    // The component member is built before SetUp runs, so the reset also drops anything its
    // construction recorded.
    void SetUp() override { g_recorder = {}; }
    CSoundTouch component{RecordingFunctions()};
};

TEST_F(Stretcher, WholeWaveGoesInChunksThenFlushes)
{
    Wave source(10000, 44100);
    source.samples[0] = {16384, -32768};
    Wave destination;
    component.stretch(source, destination, 44100, 1.0, 0.0);
    // 10000 frames go in as 4096 + 4096 + 1808. Rate, tempo and pitch are absent since neutral
    // values are not sent here, and the flush must follow the last put so that the tail comes out.
    EXPECT_EQ(g_recorder.calls, (std::vector<std::string>{"create", "sampleRate 44100", "channels 2", "put 4096",
                                                          "put 4096", "put 1808", "flush", "destroy"}));
    // Samples are divided by 32768: 16384 gives 0.5, and -32768 gives exactly -1.
    EXPECT_EQ(g_recorder.put[0], 0.5f);
    EXPECT_EQ(g_recorder.put[1], -1.0f);
}

TEST_F(Stretcher, WholeWaveParameters)
{
    struct Case
    {
        uint32 target;
        double tempo, pitch;
        std::vector<std::string> settings;
        uint32 rate;
    };
    // Here values out of range are dropped, not clamped: tempo 20 or 0.05 and NaN send nothing,
    // and a target rate of 0 or 500000 keeps the source's 44100. Each setting is judged alone, so
    // the last case still sends its pitch. The rate sent is source over target, 44100 / 48000 =
    // 0.91875.
    const Case cases[] = {
        {0, 1.0, 0.0, {}, 44100},
        {500000, 1.0, 0.0, {}, 44100},
        {48000, 20.0, 0.0, {Call("rate", 44100.0f / 48000.0f)}, 48000},
        {44100, 2.0, 12.0, {Call("tempo", 2.0), Call("pitch", 12.0)}, 44100},
        {44100, std::nan(""), std::nan(""), {}, 44100},
        {44100, 0.05, -3.0, {Call("pitch", -3.0)}, 44100},
    };
    for (const Case& c : cases)
    {
        g_recorder = {};
        Wave destination;
        component.stretch(Wave(100, 44100), destination, c.target, c.tempo, c.pitch);
        std::vector<std::string> settings;
        for (const std::string& call : g_recorder.calls)
        {
            if (call.starts_with("rate") || call.starts_with("tempo") || call.starts_with("pitch"))
            {
                settings.push_back(call);
            }
        }
        EXPECT_EQ(settings, c.settings) << c.target << " " << c.tempo;
        EXPECT_EQ(destination.samplingRate, c.rate);
    }
}

TEST_F(Stretcher, EmptySourceSetsOnlyTheRate)
{
    Wave destination(5);
    component.stretch(Wave(), destination, 48000, 1.0, 0.0);
    EXPECT_TRUE(destination.isEmpty());
    EXPECT_EQ(destination.samplingRate, 48000u);
    component.stretch(Wave(), destination, 0, 1.0, 0.0);
    // With no frames to stretch, a target of 0 ends as 4000 instead of falling back to another
    // rate, and no instance is created.
    EXPECT_EQ(destination.samplingRate, 4000u);
    EXPECT_TRUE(g_recorder.calls.empty());
}

TEST_F(Stretcher, OntoItsOwnSourceReadsACopy)
{
    Wave wave(3, 44100);
    wave.samples = {{16384, 16384}, {0, 0}, {-16384, -16384}};
    g_recorder.ready = {0.25f, 0.25f};
    component.stretch(wave, wave, 44100, 1.0, 0.0);
    // Six floats show that all three source frames were read before the result replaced them;
    // clearing the shared wave first would leave nothing to put. The result is the one queued
    // frame, 0.25 * 32768 = 8192.
    ASSERT_EQ(g_recorder.put.size(), 6u);
    EXPECT_EQ(g_recorder.put[0], 0.5f);
    EXPECT_EQ(g_recorder.put[4], -0.5f);
    EXPECT_EQ(wave.samples, (std::vector<WaveSample>{{8192, 8192}}));
}

TEST_F(Stretcher, StreamingParametersAreClampedAndAlwaysSent)
{
    struct Case
    {
        double tempo, pitch;
        uint32 rate;
        std::vector<std::string> calls;
    };
    // Streaming clamps where the whole-wave call drops: tempo to 0.1 to 10, the output rate to
    // 4000 to 192000, and NaN to the neutral value. So rate 0 gives 48000 / 4000 = 12, and 500000
    // gives 48000 / 192000 = 0.25. Neutral values are sent too, as the instance would otherwise
    // keep the previous case's setting.
    const Case cases[] = {
        {1.0, 0.0, 48000, {Call("rate", 1.0), Call("tempo", 1.0), Call("pitch", 0.0)}},
        {20.0, 2.0, 24000, {Call("rate", 2.0), Call("tempo", 10.0), Call("pitch", 2.0)}},
        {0.05, std::nan(""), 0, {Call("rate", 12.0), Call("tempo", 0.1f), Call("pitch", 0.0)}},
        {std::nan(""), 0.0, 500000, {Call("rate", 0.25), Call("tempo", 1.0), Call("pitch", 0.0)}},
    };
    WaveStretcher stretcher(48000, &component);
    EXPECT_EQ(stretcher.sampleRate(), 48000u);
    for (const Case& c : cases)
    {
        g_recorder.calls.clear();
        stretcher.setParameters(c.tempo, c.pitch, c.rate);
        EXPECT_EQ(g_recorder.calls, c.calls) << c.tempo;
    }
}

TEST_F(Stretcher, FramesComeBackConvertedAndClamped)
{
    WaveStretcher stretcher(44100, &component);
    g_recorder.ready = {1.5f, -1.5f, 0.5f, -0.00002f, 0.1f, 0.2f};
    EXPECT_EQ(stretcher.numSamples(), 3u);
    WaveSample frames[2];
    ASSERT_EQ(stretcher.receiveSamples(frames, 2), 2u);
    // Values are scaled by 32768, then clamped. The fraction is cut toward zero: -0.00002 becomes
    // about -0.66 and then 0, where rounding would give -1.
    EXPECT_EQ(frames[0], (WaveSample{32767, -32768}));
    EXPECT_EQ(frames[1], (WaveSample{16384, 0}));
    float floats[4] = {};
    EXPECT_EQ(stretcher.receiveSamples(floats, 2), 1u);
    EXPECT_EQ(floats[1], 0.2f);
}

TEST_F(Stretcher, OneFlushingPutPerInstance)
{
    WaveStretcher stretcher(44100, &component);
    g_recorder.calls.clear();
    EXPECT_TRUE(stretcher.putSamples(nullptr, 0, true));
    EXPECT_TRUE(stretcher.isFlushed());
    const WaveSample frame{};
    // After a flush, further frames are refused without reaching the library, until reset opens
    // the stretcher again. An empty flushing put counts as the one flush.
    EXPECT_FALSE(stretcher.putSamples(&frame, 1, true));
    EXPECT_EQ(g_recorder.calls, std::vector<std::string>{"flush"});
    stretcher.reset(22050);
    EXPECT_FALSE(stretcher.isFlushed());
    EXPECT_EQ(stretcher.sampleRate(), 22050u);
    EXPECT_TRUE(stretcher.putSamples(&frame, 1, true));

    std::vector<WaveSample> many(9000);
    g_recorder.calls.clear();
    WaveStretcher second(44100, &component);
    EXPECT_TRUE(second.putSamples(many.data(), 9000, false));
    EXPECT_EQ(g_recorder.calls, (std::vector<std::string>{"create", "sampleRate 44100", "channels 2", "put 4096",
                                                          "put 4096", "put 808"}));
}

TEST(StretcherLibrary, AbsentLibraryIsOneInfoLine)
{
    test::LogCapture log;
    CSoundTouch absent("libSoundTouch-absent.so.1");
    EXPECT_FALSE(absent.init());
    // The second call fails as well but must not log again.
    EXPECT_FALSE(absent.init());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, u"libSoundTouch-absent.so.1 は使用しません。");

    Wave destination(3, 8000);
    absent.stretch(Wave(100), destination, 44100, 2.0, 0.0);
    // Without the library, stretch leaves the destination as it was, neither emptied nor given the
    // new rate.
    EXPECT_EQ(destination.size(), 3u);
    EXPECT_EQ(destination.samplingRate, 8000u);
    WaveStretcher stretcher(48000, &absent);
    // The requested 48000 is not taken over when no instance could be made; the stretcher reports
    // 44100.
    EXPECT_EQ(stretcher.sampleRate(), 44100u);
    EXPECT_FALSE(stretcher.hasInstance());
    const WaveSample frame{};
    EXPECT_FALSE(stretcher.putSamples(&frame, 1, false));
    EXPECT_EQ(stretcher.numSamples(), 0u);
}

TEST(StretcherLibrary, TempoAndPitchOfTheRealLibrary)
{
    CSoundTouch library;
    ASSERT_TRUE(library.init());
    const Wave source = test::SineWave(44100, 44100, 1000);
    Wave faster;
    library.stretch(source, faster, 44100, 2.0, 0.0);
    // Double tempo halves the length and keeps the pitch; the length may be off by 5 %.
    EXPECT_NEAR(static_cast<double>(faster.size()), 22050.0, 22050 * 0.05);
    EXPECT_NEAR(test::DominantFrequency(faster), 1000.0, 6.0);
    Wave higher;
    // Twelve semitones are an octave, a factor of 2, so 1000 Hz becomes 2000 Hz at the same
    // length.
    library.stretch(source, higher, 44100, 1.0, 12.0);
    EXPECT_NEAR(static_cast<double>(higher.size()), 44100.0, 44100 * 0.05);
    EXPECT_NEAR(test::DominantFrequency(higher), 2000.0, 12.0);
}

} // namespace
} // namespace sorv
