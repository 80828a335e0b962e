// Kept apart: the X11 headers define macros (None, Status, Bool) that
// clash with names elsewhere.
#include "platform/window/X11ScreenWatch.hpp"

#include "platform/window/WorkArea.hpp"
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
    // A mode set on a CRTC alone, a monitor plugged in or out and a new
    // primary each come as a screen change, and with the finer events.
    XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    // Read after the selection, so that every later change comes as an
    // event.
    const std::optional<ClientArea> monitor = FirstMonitorArea(display, root);
    if (!monitor)
    {
        XCloseDisplay(display);
        return false;
    }
    const WorkAreaAtoms atoms = InternWorkAreaAtoms(display);
    m_display = display;
    m_eventBase = eventBase;
    m_workAreaAtom = atoms.workArea;
    m_currentDesktopAtom = atoms.currentDesktop;
    m_monitor = monitor;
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
        changes = changes || event.type == m_eventBase + RRNotify;
    }
    if (!changes)
    {
        return false;
    }
    // Read once the events are taken: the last of a switch's steps is the
    // screen as it is. Events that come in with the replies wait for the
    // next turn.
    const std::optional<ClientArea> monitor = FirstMonitorArea(display, DefaultRootWindow(display));
    if (!monitor || monitor == m_monitor)
    {
        return false;
    }
    m_monitor = monitor;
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

std::optional<ClientArea> X11ScreenWatch::workArea() const
{
    auto* display = static_cast<Display*>(m_display);
    if (!display || !m_monitor)
    {
        return std::nullopt;
    }
    return WorkAreaOn(*m_monitor, PublishedWorkArea(display, DefaultRootWindow(display),
                                                    {Atom(m_workAreaAtom), Atom(m_currentDesktopAtom)}));
}

} // namespace sorv::platform::window
