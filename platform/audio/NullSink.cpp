/*
 * Paces a render loop by deadlines computed from the total frames rendered, not from the previous
 * wake-up. The lock guards the stop flag and is released during rendering, so a stop request can
 * be posted mid-pass; the join then waits for that pass to finish. The source must outlive the
 * thread, which holds it by reference until then.
 */
#include "platform/audio/NullSink.hpp"

#include "platform/audio/Mixer.hpp"

namespace sorv::platform::audio {

NullSink::NullSink(std::uint32_t sampleRate, std::shared_ptr<SinkClock> clock)
    : m_rate(sampleRate), m_clock(std::move(clock))
{
}

NullSink::~NullSink()
{
    stop();
}

void NullSink::start(PassSource& source)
{
    stop();
    m_stopping = false;
    m_thread = std::thread([this, &source] { run(source); });
}

void NullSink::stop()
{
    if (!m_thread.joinable())
    {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void NullSink::run(PassSource& source)
{
    using namespace std::chrono;
    const std::uint32_t passFrames = Mixer::PassFrames(m_rate);
    std::vector<float> pass(static_cast<std::size_t>(passFrames) * 2);
    // The audio time of `frames` frames, exactly, in nanoseconds.
    const auto audioTime = [this](std::uint64_t frames)
    {
        // Splitting off whole seconds keeps the product from overflowing in long runs: at 48000
        // Hz, 72000 frames give 1 s plus 24000 frames, or 0.5 s.
        const auto whole = seconds(frames / m_rate);
        const auto part = nanoseconds((frames % m_rate) * 1'000'000'000ull / m_rate);
        return duration_cast<SinkClock::TimePoint::duration>(whole + part);
    };

    SinkClock::TimePoint origin = m_clock->now();
    std::uint64_t rendered = 0;
    std::unique_lock lock(m_lock);
    while (!m_stopping)
    {
        const SinkClock::TimePoint due = origin + audioTime(rendered);
        const SinkClock::TimePoint now = m_clock->now();
        if (now < due)
        {
            m_clock->waitUntil(m_wake, lock, due);
            continue;
        }
        if (now - due > MaxLag)
        {
            // Moves the origin so that the pass at hand is due exactly now; the frame count
            // carries on.
            origin = now - audioTime(rendered);
        }
        lock.unlock();
        source.render(pass.data(), passFrames);
        rendered += passFrames;
        lock.lock();
    }
}

} // namespace sorv::platform::audio
