#pragma once
// A playback session that stands in for a file: frames of one colour each,
// k / rate seconds apart, and optionally a sound of known samples in chunks;
// what the player asks of it is counted. The UI thread's queue of player
// events, which the test hands on itself.

#include "engine/core/Color.hpp"
#include "engine/media/PlayerEvent.hpp"
#include "platform/media/VideoFrames.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace sorv::test {

struct ScriptedClip
{
    std::vector<Color> colours;
    int rate = 1;
    double duration = 0;
    int width = 4;
    int height = 2;
    // Stereo frames of sound (ScriptedSample), handed out in chunks.
    std::size_t audioFrames = 0;
    int audioRate = 44100;
    std::size_t chunkFrames = 1024;
};

// Sample c (0 left, 1 right) of sound frame i: all differ within a chunk.
inline std::int16_t ScriptedSample(std::size_t i, int c)
{
    const auto level = static_cast<std::int16_t>(50 * (i % 400) + 1);
    return c == 0 ? level : static_cast<std::int16_t>(-level);
}

struct SessionLog
{
    std::atomic<int> framesGiven{0};
    std::atomic<int> rewinds{0};
    std::atomic<int> opened{0};
};

class ScriptedSession final : public platform::media::PlaybackSession
{
public:
    ScriptedSession(ScriptedClip clip, SessionLog& log) : m_clip(std::move(clip)), m_log(log) {}

    platform::media::PlaybackInfo info() const override
    {
        platform::media::PlaybackInfo info;
        info.hasVideo = !m_clip.colours.empty();
        info.width = m_clip.width;
        info.height = m_clip.height;
        info.duration = m_clip.duration;
        info.hasAudio = m_clip.audioFrames > 0;
        info.audioRate = info.hasAudio ? m_clip.audioRate : 0;
        return info;
    }
    bool nextVideoFrame(platform::media::VideoFrame& frame) override
    {
        if (m_next >= m_clip.colours.size())
        {
            return false;
        }
        const Color c = m_clip.colours[m_next];
        frame.width = m_clip.width;
        frame.height = m_clip.height;
        frame.rgba.clear();
        for (int i = 0; i < m_clip.width * m_clip.height; ++i)
        {
            frame.rgba.insert(frame.rgba.end(), {c.r, c.g, c.b, 255});
        }
        frame.time = static_cast<double>(m_next) / m_clip.rate;
        ++m_next;
        ++m_log.framesGiven;
        return true;
    }
    bool nextAudio(std::vector<std::int16_t>& samples) override
    {
        samples.clear();
        const std::size_t end = std::min(m_nextSound + m_clip.chunkFrames, m_clip.audioFrames);
        for (; m_nextSound < end; ++m_nextSound)
        {
            samples.push_back(ScriptedSample(m_nextSound, 0));
            samples.push_back(ScriptedSample(m_nextSound, 1));
        }
        return !samples.empty();
    }
    bool rewind() override
    {
        m_next = 0;
        m_nextSound = 0;
        ++m_log.rewinds;
        return true;
    }

private:
    ScriptedClip m_clip;
    SessionLog& m_log;
    std::size_t m_next = 0;
    std::size_t m_nextSound = 0;
};

struct EventQueue
{
    void post(const PlayerEvent& event)
    {
        {
            std::lock_guard lock(mutex);
            events.push_back(event);
        }
        arrived.notify_all();
    }
    std::vector<PlayerEvent> take()
    {
        std::lock_guard lock(mutex);
        std::vector<PlayerEvent> out(events.begin(), events.end());
        events.clear();
        return out;
    }
    // Blocks until at least one event came.
    std::vector<PlayerEvent> waitTake()
    {
        {
            std::unique_lock lock(mutex);
            arrived.wait(lock, [this] { return !events.empty(); });
        }
        return take();
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<PlayerEvent> events;
};

} // namespace sorv::test
