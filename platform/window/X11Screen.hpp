#pragma once
// What the X server says of an SDL window's screen, for the sources that
// speak to it themselves. It brings in the X11 headers, whose macros (None,
// Status, Bool) clash with names elsewhere: only sources compiled on their
// own include it.

#include "platform/window/DisplayModeChoice.hpp"
#include "platform/window/ScreenGeometry.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <optional>

namespace sorv::platform::window {

struct ResourcesFree
{
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputFree
{
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree
{
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesFree>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputFree>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcFree>;

// SDL's connection of the window; null for no window, or one not on X11.
Display* X11DisplayOf(void* sdlWindow);

// The root window's size, asked of the server now: Xlib's own copy is that
// of when the connection was made. None when the server does not answer.
std::optional<ScreenSize> RootWindowSize(Display* display, Window root);

// The output the screen shows first (ChooseDisplayOutput): the primary when
// it is connected and shows something, else the first connected one with a
// CRTC; null when none qualifies.
OutputInfo FirstShownOutput(Display* display, XRRScreenResources& resources, Window root);

// The monitor of that output: its CRTC's area on the root window. The
// whole root window when RandR names no such output (or is older than the
// outputs); none when the server does not answer.
std::optional<ClientArea> FirstMonitorArea(Display* display, Window root);

// The root window's properties that say where the desktop's panels leave
// room, interned once.
struct WorkAreaAtoms
{
    Atom workArea = 0;
    Atom currentDesktop = 0;
};
WorkAreaAtoms InternWorkAreaAtoms(Display* display);

// The current desktop's work area as the window manager publishes it, for
// the whole screen; none when it publishes none.
std::optional<ClientArea> PublishedWorkArea(Display* display, Window root, const WorkAreaAtoms& atoms);

} // namespace sorv::platform::window
