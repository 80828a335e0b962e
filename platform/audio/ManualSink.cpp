/*
 * Passes a caller's render request to the attached source under one lock, so stop waits for a
 * render under way and later requests yield zeros.
 */
#include "platform/audio/ManualSink.hpp"

namespace sorv::platform::audio {

void ManualSink::start(PassSource& source)
{
    std::lock_guard lock(m_lock);
    m_source = &source;
}

void ManualSink::stop()
{
    std::lock_guard lock(m_lock);
    m_source = nullptr;
}

std::vector<float> ManualSink::render(std::uint32_t frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(m_lock);
    if (m_source != nullptr)
    {
        m_source->render(out.data(), frames);
    }
    return out;
}

} // namespace sorv::platform::audio
