/*
 * Forwards each streaming operation to the time-stretching component, which receives the
 * WaveStretcher itself and can reach the shared state through impl(). That state holds the
 * component, the library instance, the rate and the flushed mark. The constructor with a rate goes
 * through reset(), which makes the instance, and the state's destructor gives it back. With no
 * component the calls fall through to false or 0.
 */
#include "engine/audio/WaveStretcher.hpp"

#include "engine/audio/ISorvantSoundTouch.hpp"
#include "engine/audio/StretcherState.hpp"
#include "engine/core/SorvantEngine.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

WaveStretcher::CWaveStretcher::CWaveStretcher(uint32 rate, ISorvantSoundTouch* owner)
    : component(owner), work(2 * ChunkFrames)
{
    reset(rate);
}

WaveStretcher::CWaveStretcher::~CWaveStretcher()
{
    destroyInstance();
}

// An instance exists only after reset() found a component, so component needs no check here.
// Clearing the pointer lets reset() and the destructor both call this without destroying twice.
void WaveStretcher::CWaveStretcher::destroyInstance()
{
    if (instance)
    {
        component->functions()->destroyInstance(instance);
        instance = nullptr;
    }
}

void WaveStretcher::CWaveStretcher::reset(uint32 rate)
{
    // Without a usable component nothing changes, so sampleRate() keeps its earlier value rather
    // than the requested one.
    if (!component || !component->init())
    {
        return;
    }
    destroyInstance();
    const SoundTouchFunctions& f = *component->functions();
    instance = f.createInstance();
    sampleRate = rate;
    flushed = false;
    if (instance)
    {
        f.setSampleRate(instance, rate);
        f.setChannels(instance, 2);
    }
}

WaveStretcher::WaveStretcher() : m_impl(std::make_shared<CWaveStretcher>())
{
}

WaveStretcher::WaveStretcher(uint32 sampleRate) : WaveStretcher(sampleRate, SorvantEngine::GetSoundTouch())
{
}

WaveStretcher::WaveStretcher(uint32 sampleRate, ISorvantSoundTouch* component)
    : m_impl(std::make_shared<CWaveStretcher>(sampleRate, component))
{
}

double WaveStretcher::EffectiveTempo(double tempo)
{
    // NaN is tested first because std::clamp would hand it back unchanged. A tempo of 0.05 becomes
    // 0.1, and 25 becomes 10.
    return std::isnan(tempo) ? 1.0 : std::clamp(tempo, 0.1, 10.0);
}

void WaveStretcher::setParameters(double tempo, double pitchSemitones, uint32 outputRate)
{
    if (m_impl->component)
    {
        m_impl->component->setParameters(*this, tempo, pitchSemitones, outputRate);
    }
}

bool WaveStretcher::putSamples(const WaveSample* frames, uint32 count, bool flush)
{
    return m_impl->component && m_impl->component->putSamples(*this, frames, count, flush);
}

uint32 WaveStretcher::numSamples()
{
    return m_impl->component ? m_impl->component->numSamples(*this) : 0;
}

uint32 WaveStretcher::receiveSamples(float* interleaved, uint32 count)
{
    return m_impl->component ? m_impl->component->receiveSamples(*this, interleaved, count) : 0;
}

uint32 WaveStretcher::receiveSamples(WaveSample* frames, uint32 count)
{
    return m_impl->component ? m_impl->component->receiveSamples(*this, frames, count) : 0;
}

void WaveStretcher::reset(uint32 sampleRate)
{
    m_impl->reset(sampleRate);
}

uint32 WaveStretcher::sampleRate() const
{
    return m_impl->sampleRate;
}

bool WaveStretcher::isFlushed() const
{
    return m_impl->flushed;
}

bool WaveStretcher::hasInstance() const
{
    return m_impl->instance != nullptr;
}

} // namespace sorv
