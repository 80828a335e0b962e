/*
 * Runs audio through the SoundTouch C functions, loaded by name or handed in, to change tempo,
 * pitch and rate. stretch() treats a whole Wave in one call on an instance of its own, while the
 * other public operations work step by step on the instance and work buffer kept in a
 * WaveStretcher. Both ways cut the frames into runs of at most ChunkFrames and pass them as
 * interleaved stereo floats. Only stretch() calls init() itself; the streaming calls go by whether
 * the stretcher holds an instance.
 */
#include "engine/audio/CSoundTouch.hpp"

#include "engine/audio/StretchSamples.hpp"
#include "engine/audio/StretcherState.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

constexpr uint32 ChunkFrames = WaveStretcher::CWaveStretcher::ChunkFrames;

double TempoOrOne(double tempo)
{
    return std::isnan(tempo) ? 1.0 : tempo;
}

// NaN compares unequal to 0.0, so without this stretch() would pass it on to the library as a
// pitch.
double PitchOrZero(double pitch)
{
    return std::isnan(pitch) ? 0.0 : pitch;
}

} // namespace

CSoundTouch::CSoundTouch(std::string soname) : m_soname(std::move(soname))
{
}

CSoundTouch::CSoundTouch(const SoundTouchFunctions& functions) : m_functions(functions), m_injected(true)
{
}

bool CSoundTouch::init()
{
    // Concurrent first callers wait for the one attempt, and its result stands for good: a failed
    // load is not tried again. An injected function table skips load() altogether.
    std::call_once(m_once, [this] { m_available = m_injected || load(); });
    return m_available;
}

bool CSoundTouch::load()
{
    m_library = platform::DynamicLibrary(m_soname);
    if (!m_library.isOpen())
    {
        Logger::Write(LogLevel::Info, FromUTF8(m_soname + " は使用しません。"));
        return false;
    }
    SoundTouchFunctions& f = m_functions;
    const platform::DynamicLibrary& l = m_library;
    // The chain stops at the first name that is missing, which leaves the table partly filled.
    const bool all =
        l.resolve("soundtouch_createInstance", f.createInstance) &&
        l.resolve("soundtouch_destroyInstance", f.destroyInstance) && l.resolve("soundtouch_setRate", f.setRate) &&
        l.resolve("soundtouch_setTempo", f.setTempo) &&
        l.resolve("soundtouch_setPitchSemiTones", f.setPitchSemiTones) &&
        l.resolve("soundtouch_setChannels", f.setChannels) && l.resolve("soundtouch_setSampleRate", f.setSampleRate) &&
        l.resolve("soundtouch_putSamples", f.putSamples) && l.resolve("soundtouch_setSetting", f.setSetting) &&
        l.resolve("soundtouch_getSetting", f.getSetting) &&
        l.resolve("soundtouch_numUnprocessedSamples", f.numUnprocessedSamples) &&
        l.resolve("soundtouch_receiveSamples", f.receiveSamples) && l.resolve("soundtouch_numSamples", f.numSamples) &&
        l.resolve("soundtouch_flush", f.flush) && l.resolve("soundtouch_isEmpty", f.isEmpty);
    if (!all)
    {
        Logger::Write(LogLevel::Fail, FromUTF8(m_soname + " 関数のロードに失敗しました。"));
        // Drops the entries found before the missing one, so functions() does not show half a
        // table.
        m_functions = {};
        return false;
    }
    return true;
}

void CSoundTouch::stretch(const Wave& sourceIn, Wave& destination, uint32 targetRate, double tempo,
                          double pitchSemitones)
{
    // Here, and when no instance can be made below, destination keeps its old contents; an empty
    // source clears it instead.
    if (!init())
    {
        return;
    }
    // The destination is emptied before the source is read, so a stretch of
    // a Wave onto itself works on a copy.
    const Wave copy = &sourceIn == &destination ? sourceIn : Wave();
    const Wave& source = &sourceIn == &destination ? copy : sourceIn;
    if (source.isEmpty())
    {
        destination.clear();
        destination.setSamplingRate(targetRate);
        return;
    }
    const SoundTouchFunctions& f = m_functions;
    SoundTouchHandle instance = f.createInstance();
    if (!instance)
    {
        return;
    }
    f.setSampleRate(instance, source.samplingRate);
    f.setChannels(instance, 2);
    // Expected output frames per input frame, used only to size the reservation. From 44100 to
    // 48000 Hz it becomes about 1.088, and a tempo of 2 then halves it to about 0.544.
    double length = 1.0;
    // A target rate outside the Wave limits falls back to the source rate, so no rate change is
    // made; setParameters() clamps instead.
    const uint32 outputRate =
        targetRate >= Wave::MinSamplingRate && targetRate <= Wave::MaxSamplingRate ? targetRate : source.samplingRate;
    if (outputRate != source.samplingRate)
    {
        f.setRate(instance, static_cast<float>(static_cast<double>(source.samplingRate) / outputRate));
        length = static_cast<double>(outputRate) / source.samplingRate;
    }
    tempo = TempoOrOne(tempo);
    // A tempo outside 0.1..10 is ignored, not clamped: 20 leaves the speed as it was.
    if (tempo != 1.0 && tempo >= 0.1 && tempo <= 10.0)
    {
        f.setTempo(instance, static_cast<float>(tempo));
        length /= tempo;
    }
    pitchSemitones = PitchOrZero(pitchSemitones);
    if (pitchSemitones != 0.0)
    {
        f.setPitchSemiTones(instance, static_cast<float>(pitchSemitones));
    }
    destination.clear();
    // The reservation only saves regrowth, so its failure is swallowed and drain grows the samples
    // as it goes. The cap at 4294967295 keeps the product within uint32, since converting a larger
    // double would be undefined.
    try
    {
        destination.reserve(static_cast<uint32>(std::min(source.samples.size() * length, 4294967295.0)));
    }
    catch (const std::exception&)
    {
    }
    destination.setSamplingRate(outputRate);

    // Two floats per frame. The buffer serves both directions in turn: drain overwrites it only
    // after putSamples has returned.
    Array<float> work(2 * ChunkFrames);
    const auto drain = [&]
    {
        // Takes output until the library answers 0 frames, growing destination by exactly what
        // came and converting straight into the new tail.
        for (;;)
        {
            const uint32 got = f.receiveSamples(instance, work.data(), ChunkFrames);
            if (got == 0)
            {
                return;
            }
            const std::size_t at = destination.samples.size();
            destination.samples.resize(at + got);
            stretch_samples::FromLibrary(work.data(), got, destination.samples.data() + at);
        }
    };
    for (std::size_t done = 0; done < source.samples.size();)
    {
        const auto count = static_cast<uint32>(std::min<std::size_t>(ChunkFrames, source.samples.size() - done));
        stretch_samples::ToLibrary(source.samples.data() + done, count, work.data());
        f.putSamples(instance, work.data(), count);
        done += count;
        // The flush comes after the last chunk but before the last drain, so the tail still held
        // inside the library is pushed out and collected. Without it the end of the sound would be
        // missing.
        if (done == source.samples.size())
        {
            f.flush(instance);
        }
        drain();
    }
    f.destroyInstance(instance);
}

void CSoundTouch::setParameters(WaveStretcher& stretcher, double tempo, double pitchSemitones, uint32 outputRate)
{
    WaveStretcher::CWaveStretcher& s = stretcher.impl();
    if (!s.instance)
    {
        return;
    }
    // The ratio sent below is input rate over output rate: 44100 in and 48000 out give 0.91875, so
    // more frames come out than went in.
    const uint32 rate = Wave::ClampSamplingRate(outputRate);
    // Always sent, so a return to the input rate takes effect too.
    m_functions.setRate(s.instance, static_cast<float>(static_cast<double>(s.sampleRate) / rate));
    m_functions.setTempo(s.instance, static_cast<float>(WaveStretcher::EffectiveTempo(tempo)));
    m_functions.setPitchSemiTones(s.instance, static_cast<float>(PitchOrZero(pitchSemitones)));
}

bool CSoundTouch::putSamples(WaveStretcher& stretcher, const WaveSample* frames, uint32 count, bool flush)
{
    WaveStretcher::CWaveStretcher& s = stretcher.impl();
    if (flush)
    {
        // A stretcher is flushed once. A second flushing call answers false and its frames are not
        // sent; the flag is set even when there is no instance.
        if (s.flushed)
        {
            return false;
        }
        s.flushed = true;
    }
    if (!s.instance)
    {
        return false;
    }
    // A count of 0 skips the loop, so a call can flush without bringing frames.
    for (uint32 done = 0; done < count;)
    {
        const uint32 n = std::min(ChunkFrames, count - done);
        stretch_samples::ToLibrary(frames + done, n, s.work.data());
        m_functions.putSamples(s.instance, s.work.data(), n);
        done += n;
    }
    if (flush)
    {
        m_functions.flush(s.instance);
    }
    return true;
}

uint32 CSoundTouch::numSamples(WaveStretcher& stretcher)
{
    WaveStretcher::CWaveStretcher& s = stretcher.impl();
    return s.instance ? m_functions.numSamples(s.instance) : 0;
}

namespace {

// Shared by both receiveSamples() overloads, which differ only in how copy stores a chunk. copy
// gets the floats, the number of frames and the index of the first frame in the caller's buffer.
template <class Copy>
uint32 Receive(const SoundTouchFunctions& f, WaveStretcher::CWaveStretcher& s, uint32 count, Copy copy)
{
    if (!s.instance)
    {
        return 0;
    }
    // Limited to what is ready now, so the answer may be less than count and the caller must go by
    // the returned number.
    const uint32 wanted = std::min(count, f.numSamples(s.instance));
    uint32 done = 0;
    while (done < wanted)
    {
        const uint32 got = f.receiveSamples(s.instance, s.work.data(), std::min(ChunkFrames, wanted - done));
        // Ends the loop if the library gives less than it announced; done would otherwise stop
        // advancing and the loop would not end.
        if (got == 0)
        {
            break;
        }
        copy(s.work.data(), got, done);
        done += got;
    }
    return done;
}

} // namespace

uint32 CSoundTouch::receiveSamples(WaveStretcher& stretcher, float* interleaved, uint32 count)
{
    // Counts and offsets are in frames of two floats: 3 frames at offset 10 fill floats 20 to 25.
    return Receive(m_functions, stretcher.impl(), count,
                   [&](const float* work, uint32 got, uint32 at)
                   { std::copy(work, work + 2 * got, interleaved + 2 * at); });
}

uint32 CSoundTouch::receiveSamples(WaveStretcher& stretcher, WaveSample* frames, uint32 count)
{
    return Receive(m_functions, stretcher.impl(), count,
                   [&](const float* work, uint32 got, uint32 at)
                   { stretch_samples::FromLibrary(work, got, frames + at); });
}

} // namespace sorv
