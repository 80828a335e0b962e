#pragma once
// Opens a video on a thread of its own, as the application thread does,
// while this thread pumps the window as the UI thread does. `open` waits for
// the ready event only so long; on a loaded machine it can come later, so
// the pumping goes on until the player knows its video.

#include "engine/core/SorvantEngine.hpp"
#include "engine/media/ISorvantMediaPlayer.hpp"
#include "engine/window/ISorvantWindow.hpp"

#include <atomic>
#include <thread>

namespace sorv::test {

inline bool OpenVideoWhilePumping(const FilePath& path)
{
    ISorvantMediaPlayer& player = *SorvantEngine::GetMediaPlayer();
    ISorvantWindow& window = *SorvantEngine::GetWindow();
    std::atomic<bool> done{false};
    bool opened = false;
    std::thread application(
        [&]
        {
            opened = player.open(path);
            done = true;
        });
    while (!done)
    {
        static_cast<void>(window.processMessages(100));
        std::this_thread::yield();
    }
    application.join();
    while (opened && !player.hasVideo())
    {
        static_cast<void>(window.processMessages(100));
        std::this_thread::yield();
    }
    return opened;
}

} // namespace sorv::test
