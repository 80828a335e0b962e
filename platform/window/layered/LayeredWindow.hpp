#pragma once
// A borderless window over the desktop whose picture carries alpha per
// pixel and which has an opacity of its own, as a layered window has. It
// lives on an X connection of its own, so any one thread may make and use
// it, apart from the UI thread and its windows. A compositor blends it by
// the picture's alpha and the opacity; without an ARGB visual or without a
// compositor the picture shows opaque and the opacity changes nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace sorv::platform::window {

class LayeredWindow
{
public:
    LayeredWindow();
    ~LayeredWindow();
    LayeredWindow(const LayeredWindow&) = delete;
    LayeredWindow& operator=(const LayeredWindow&) = delete;

    // Opens the connection; false without a display.
    [[nodiscard]] bool connect();
    // Makes the window, hidden, of the size, centred on the primary monitor
    // and left alone by the window manager; the class name (its WM_CLASS)
    // names it to the desktop. False when the server refuses it.
    [[nodiscard]] bool create(std::string_view className, std::int32_t width, std::int32_t height);
    // The picture: width x height pixels of premultiplied BGRA, rows top
    // down. False when the server cannot keep it.
    [[nodiscard]] bool setPicture(std::span<const std::uint8_t> premultipliedBGRA);
    // The whole window's opacity, 0 to 255, over the picture's own alpha.
    void setOpacity(std::int32_t alpha);
    void show();
    // Handles one waiting event, if there is one; false once the window was
    // destroyed by another program.
    bool processEvent();
    // Destroys the window and closes the connection: when it returns, the
    // window is gone from the server.
    void destroy();

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};

} // namespace sorv::platform::window
