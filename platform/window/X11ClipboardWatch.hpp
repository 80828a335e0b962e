#pragma once
// Counts the clipboard's new owners on the X server, from this program or
// any other, on a connection of its own: the X fixes extension reports each
// one, even when the same program copies again.

#include <cstdint>

namespace sorv::platform::window {

class X11ClipboardWatch
{
public:
    // Starts watching; without a display or the extension nothing counts.
    X11ClipboardWatch();
    ~X11ClipboardWatch();
    X11ClipboardWatch(const X11ClipboardWatch&) = delete;
    X11ClipboardWatch& operator=(const X11ClipboardWatch&) = delete;

    // The changes seen since the watch started.
    std::uint32_t changes();

private:
    void* m_display = nullptr;
    int m_eventBase = 0;
    std::uint32_t m_changes = 0;
};

} // namespace sorv::platform::window
