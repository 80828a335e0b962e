#pragma once
// Display modes of the X screen through RandR, on SDL's connection of the
// window. Apart from the backend because the X headers define names that
// clash with ours. UI thread only.
//
// A switch takes the output the window's screen shows first (the primary,
// else the first connected one with a CRTC) to one of that output's own
// modes (DisplayModeChoice.hpp). The first switch keeps the CRTC's set-up
// and the screen's size, which restore puts back. Nothing is asked that the
// server could refuse with an error: Xlib's default handler would end the
// process.

#include "platform/window/DisplayModeChoice.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace sorv::platform::window {

class X11DisplayModes
{
public:
    // False when the window is not on X11, no output qualifies, it has no
    // mode of that size, or the screen cannot take it.
    [[nodiscard]] bool set(void* sdlWindow, std::int32_t width, std::int32_t height);
    // True when nothing is kept or it was put back. On the connection of
    // the first switch, which SDL keeps until its video stops: the window
    // may be gone by then.
    [[nodiscard]] bool restore();
    // A mode of ours is in force, which restore puts back.
    bool keeps() const { return m_kept.has_value(); }

private:
    // A CRTC's set-up, in the X server's ids.
    struct CrtcSetUp
    {
        std::uint64_t crtc = 0;
        std::uint64_t mode = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint16_t rotation = 1;
        std::vector<std::uint64_t> outputs;
    };
    struct Kept
    {
        CrtcSetUp crtc;
        ScreenSize screen;
    };

    std::optional<Kept> m_kept;
    // SDL's connection, while something is kept.
    void* m_display = nullptr;
};

} // namespace sorv::platform::window
