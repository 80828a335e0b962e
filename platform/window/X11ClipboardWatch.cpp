/*
 * Counts clipboard ownership changes as events on a private X connection. The constructor
 * subscribes and sets the display member only once that has worked; changes() drains the queue
 * into a running total, so a caller compares totals between calls.
 */
#include "platform/window/X11ClipboardWatch.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace sorv::platform::window {

X11ClipboardWatch::X11ClipboardWatch()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        return;
    }
    int errorBase = 0;
    if (!XFixesQueryExtension(display, &m_eventBase, &errorBase))
    {
        XCloseDisplay(display);
        return;
    }
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), XInternAtom(display, "CLIPBOARD", False),
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    // Sends the buffered subscription now; otherwise it would wait for the first changes() call
    // and miss earlier copies.
    XFlush(display);
    m_display = display;
}

X11ClipboardWatch::~X11ClipboardWatch()
{
    if (m_display)
    {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

std::uint32_t X11ClipboardWatch::changes()
{
    auto* display = static_cast<Display*>(m_display);
    if (!display)
    {
        return m_changes;
    }
    // A round trip first, so that a change made just before this call is
    // among the events.
    XSync(display, False);
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // The server assigns extension event numbers at run time, hence the offset from the
        // queried base.
        if (event.type == m_eventBase + XFixesSelectionNotify)
        {
            ++m_changes;
        }
    }
    return m_changes;
}

} // namespace sorv::platform::window
