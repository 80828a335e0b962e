/*
 * Cuts passes of fixed length into the frame counts a sink asks for. render copies from m_bus and
 * calls renderPass whenever the bus is used up, which sums the voices and applies the master
 * volume. Voices render from a copy of the list, so add and remove wait for that copy at most, not
 * for a pass.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>

namespace sorv::platform::audio {

std::uint32_t Mixer::PassFrames(std::uint32_t outputRate)
{
    return std::max<std::uint32_t>(1, outputRate / 100);
}

bool Mixer::attachMaster(std::uint32_t outputRate)
{
    std::uint32_t none = 0;
    // Swaps in the rate only while it is 0, so of two simultaneous attachments one fails.
    return outputRate != 0 && m_outputRate.compare_exchange_strong(none, outputRate);
}

void Mixer::detachMaster()
{
    m_outputRate.store(0);
}

void Mixer::add(std::shared_ptr<MixerVoice> voice)
{
    std::lock_guard lock(m_listLock);
    m_voices.push_back(std::move(voice));
    ++m_listVersion;
}

void Mixer::remove(const MixerVoice* voice)
{
    std::lock_guard lock(m_listLock);
    std::erase_if(m_voices, [voice](const std::shared_ptr<MixerVoice>& v) { return v.get() == voice; });
    ++m_listVersion;
}

void Mixer::render(float* stereo, std::uint32_t frames)
{
    std::lock_guard pass(m_passLock);
    const std::uint32_t rate = m_outputRate.load();
    while (frames > 0)
    {
        // At 48000 Hz a pull of 512 frames takes one pass of 480 and 32 frames of the next; the
        // other 448 wait for the next pull.
        if (m_busRead == m_busFrames)
        {
            renderPass(rate);
        }
        const std::uint32_t take = std::min(frames, m_busFrames - m_busRead);
        std::copy_n(m_bus.begin() + static_cast<std::ptrdiff_t>(m_busRead) * 2, take * 2, stereo);
        m_busRead += take;
        stereo += static_cast<std::size_t>(take) * 2;
        frames -= take;
    }
}

void Mixer::renderPass(std::uint32_t rate)
{
    m_busFrames = PassFrames(rate);
    m_busRead = 0;
    m_bus.assign(static_cast<std::size_t>(m_busFrames) * 2, 0.0f);
    if (rate == 0)
    {
        return; // no mastering voice: silence
    }
    takeVoiceList();
    for (const std::shared_ptr<MixerVoice>& voice : m_passVoices)
    {
        voice->render(m_bus.data(), m_busFrames, rate, m_scratch);
    }
    const float master = m_masterVolume.load();
    for (float& sample : m_bus)
    {
        sample = std::clamp(sample * master, -1.0f, 1.0f);
    }
}

void Mixer::takeVoiceList()
{
    std::lock_guard lock(m_listLock);
    // Copied only after a change. The copy shares ownership, so a removed voice can live on here
    // until the next pass takes the list.
    if (m_passVersion != m_listVersion)
    {
        m_passVoices = m_voices;
        m_passVersion = m_listVersion;
    }
}

} // namespace sorv::platform::audio
