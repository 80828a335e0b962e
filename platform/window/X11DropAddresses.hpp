#pragma once
// The addresses of a drop as the dragging program sent them. SDL reads a
// drop's text/uri-list itself and hands on paths, but it leaves out every
// address with a host ("file://localhost/...") and cuts a path at an
// encoded NUL, so that it names another file. This reads the same list from
// the X server as SDL is told of it, through SDL's window-system events,
// before SDL handles it; the addresses then stand in for SDL's paths of
// that drop. UI thread, video started.

#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace sorv::platform::window {

class X11DropAddresses
{
public:
    X11DropAddresses() = default;
    ~X11DropAddresses();
    X11DropAddresses(const X11DropAddresses&) = delete;
    X11DropAddresses& operator=(const X11DropAddresses&) = delete;

    // Starts hearing the window system's events; off X11 none is a drop's.
    void start();
    void stop();

    // Whether the addresses of a drop were read and not yet taken: SDL's
    // paths of that drop are then to be left out.
    bool holdsADrop() const { return m_addresses.has_value(); }
    // The addresses of the drop that SDL finished reading, once.
    std::optional<std::vector<std::string>> take();

private:
    static int Filter(void* self, SDL_Event* event);

    std::optional<std::vector<std::string>> m_addresses;
    bool m_started = false;
};

} // namespace sorv::platform::window
