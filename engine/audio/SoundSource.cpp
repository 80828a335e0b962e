/*
 * Serves frames from a wave or from shared zeros, switching from silence to a real wave on
 * request.
 */
#include "engine/audio/SoundSource.hpp"

namespace sorv {

namespace {

// Never written: it stays in zero pages that are not the process's own.
WaveSample ZeroFrames[Wave::MaxSamplingRate];

} // namespace

SoundSource SoundSource::Silence(uint32 frames, uint32 rate)
{
    SoundSource source;
    source.m_wave.setSamplingRate(rate);
    source.m_silentFrames = frames;
    return source;
}

const WaveSample* SoundSource::frames(uint64 at) const
{
    // The position is ignored for silence: each read starts at the same zeros, so it must not
    // exceed the block's length.
    return m_silentFrames > 0 ? ZeroFrames : m_wave.samples.data() + at;
}

Wave& SoundSource::wave()
{
    if (m_silentFrames > 0)
    {
        Wave silence(m_silentFrames, m_wave.samplingRate);
        // On failure the length is kept, so the silence still streams.
        if (!silence.isEmpty())
        {
            m_wave = std::move(silence);
            m_silentFrames = 0;
        }
    }
    return m_wave;
}

void SoundSource::convertToMonoFloat()
{
    if (m_silentFrames == 0)
    {
        m_wave.convertToMonoFloat();
    }
}

} // namespace sorv
