#pragma once
// Another program's view of a process's first picture: on a connection of
// its own, the watch waits for a top-level window of the process (by
// _NET_WM_PID; override-redirect windows such as a splash are passed over)
// to be mapped and then drawn into (X Damage), which a GL program does by
// presenting a frame. It must exist before the process maps its window.

#include <chrono>
#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace sorv::platform::window::testing {

class FirstPictureWatch
{
public:
    FirstPictureWatch();
    ~FirstPictureWatch();
    FirstPictureWatch(const FirstPictureWatch&) = delete;
    FirstPictureWatch& operator=(const FirstPictureWatch&) = delete;

    // False when no display could be opened or it has no Damage extension.
    bool connected() const { return m_display != nullptr && m_damageEvent >= 0; }

    // The window of the process that showed its first picture; none when
    // endFd (the process's pidfd) becomes readable first, or nothing came
    // within giveUp (a bound for a process that hangs, not a measure).
    std::optional<std::uint64_t> untilFirstPicture(pid_t pid, int endFd, std::chrono::seconds giveUp);

    // Asks the window to close, as a window manager does for its close
    // button (WM_DELETE_WINDOW).
    void askToClose(std::uint64_t window);

private:
    // Waits for the next event; false once endFd is readable or the
    // deadline passed.
    bool nextEvent(void* event, int endFd, std::chrono::steady_clock::time_point deadline);

    void* m_display = nullptr;
    int m_damageEvent = -1;
};

} // namespace sorv::platform::window::testing
