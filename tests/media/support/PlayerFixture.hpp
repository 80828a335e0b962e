#pragma once
// The media player on scripted sessions, with its UI thread played by the
// test: open's wait hands on the queued events until the player is ready,
// and the steady clock is a number the test sets. The voice for the sound
// comes from lendVoice (none unless a test gives one).

#include "engine/media/CMediaPlayer.hpp"
#include "tests/media/support/ScriptedPlayback.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace sorv::test {

inline const Color Red{255, 0, 0};
inline const Color Green{0, 255, 0};
inline const Color Blue{0, 0, 255};

inline Color ShownColour(CMediaPlayer& player)
{
    Image frame;
    return player.getFrame(frame) ? frame.data()[0] : Color(0, 0, 0, 0);
}

class PlayerFixture : public ::testing::Test
{
protected:
    PlayerFixture()
    {
        service.openPlayback = [](platform::media::ByteInput&) -> std::unique_ptr<platform::media::PlaybackSession>
        {
            ScriptedClip clip = *s_clip;
            ++s_log->opened;
            return clip.colours.empty() && clip.duration == 0 ? nullptr
                                                              : std::make_unique<ScriptedSession>(clip, *s_log);
        };
        s_clip = &clip;
        s_log = &log;
    }
    ~PlayerFixture() override
    {
        player.reset();
        s_clip = nullptr;
        s_log = nullptr;
    }

    void make(bool deliverWhileOpening = true)
    {
        player =
            std::make_unique<CMediaPlayer>([this](const PlayerEvent& event) { events.post(event); },
                                           [this, deliverWhileOpening](const std::function<bool()>& ready, double)
                                           {
                                               while (deliverWhileOpening && !ready())
                                               {
                                                   deliver(events.waitTake());
                                               }
                                           },
                                           [this] { return now.load(); }, &service,
                                           [this](const platform::audio::WaveFormat& format, StreamVoiceSource& source)
                                           { return lendVoice ? lendVoice(format, source) : StreamVoice{}; });
        ASSERT_TRUE(player->init());
    }

    // Hands the events on as the UI thread would.
    void deliver(const std::vector<PlayerEvent>& taken)
    {
        for (const PlayerEvent& event : taken)
        {
            player->onPlayerEvent(event);
        }
    }
    void deliverNext() { deliver(events.waitTake()); }

    // A file to open: the scripted session stands in for its content.
    FilePath file(const char* name) const
    {
        WriteFileBytes(folder / name, "clip");
        return PathText(folder / name);
    }

    // Opened, ready and playing from the start.
    void startPlaying()
    {
        make();
        ASSERT_TRUE(player->open(file("clip.mp4")));
        ASSERT_TRUE(player->play());
    }

    // The steady clock at t, and the frame it makes.
    void at(double t)
    {
        now = t;
        ASSERT_TRUE(player->update());
    }

    static inline ScriptedClip* s_clip = nullptr;
    static inline SessionLog* s_log = nullptr;

    std::filesystem::path folder = NewScratchFolder();
    ScriptedClip clip{{Red, Green, Blue}, 1, 3.0};
    SessionLog log;
    platform::media::MediaService service;
    EventQueue events;
    std::atomic<double> now{0.0};
    StreamVoiceLender lendVoice;
    std::unique_ptr<CMediaPlayer> player;
};

} // namespace sorv::test
