// Kept apart: the X11 headers define macros (None, Status, Bool) that
// clash with names elsewhere.
#include "platform/window/X11ScreenWatch.hpp"

#include "platform/window/X11Screen.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace sorv::platform::window {

X11ScreenWatch::~X11ScreenWatch()
{
    if (m_display)
    {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

bool X11ScreenWatch::start(void* sdlWindow)
{
    if (m_display)
    {
        return true;
    }
    Display* sdlDisplay = X11DisplayOf(sdlWindow);
    if (!sdlDisplay)
    {
        return false;
    }
    Display* display = XOpenDisplay(DisplayString(sdlDisplay));
    if (!display)
    {
        return false;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
    {
        XCloseDisplay(display);
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XRRSelectInput(display, root, RRScreenChangeNotifyMask);
    // Asked after the selection, so that every later change comes as an
    // event.
    const std::optional<ScreenSize> size = RootWindowSize(display, root);
    if (!size)
    {
        XCloseDisplay(display);
        return false;
    }
    m_display = display;
    m_eventBase = eventBase;
    m_size = size;
    return true;
}

bool X11ScreenWatch::takeChanges()
{
    auto* display = static_cast<Display*>(m_display);
    if (!display)
    {
        return false;
    }
    // Reads what the socket holds; nothing is sent.
    bool changes = false;
    while (XEventsQueued(display, QueuedAfterReading) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == m_eventBase + RRScreenChangeNotify)
        {
            // Xlib's copy of the screen follows, turned as the root is.
            XRRUpdateConfiguration(&event);
            changes = true;
        }
    }
    if (!changes)
    {
        return false;
    }
    // The last of a switch's steps is the screen as it is.
    const int number = DefaultScreen(display);
    const ScreenSize size{DisplayWidth(display, number), DisplayHeight(display, number)};
    if (size == m_size)
    {
        return false;
    }
    m_size = size;
    return true;
}

bool X11ScreenWatch::catchUp()
{
    if (!m_display)
    {
        return false;
    }
    XSync(static_cast<Display*>(m_display), False);
    return takeChanges();
}

} // namespace sorv::platform::window
