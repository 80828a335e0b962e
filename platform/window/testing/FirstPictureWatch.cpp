#include "platform/window/testing/FirstPictureWatch.hpp"

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
// For the error hook of a connection; it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace sorv::platform::window::testing {

namespace {

// The process's windows may go at any moment: their errors stay on this
// connection instead of reaching the process's handler, which would end
// the test program.
int IgnoreError(Display*, xError*, XExtCodes*, int* result)
{
    *result = 0;
    return 1;
}

Display* DisplayOf(void* display)
{
    return static_cast<Display*>(display);
}

std::optional<unsigned long> ProcessOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::optional<unsigned long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data != nullptr && format == 32 && count == 1)
    {
        pid = *reinterpret_cast<unsigned long*>(data);
    }
    if (data != nullptr)
    {
        XFree(data);
    }
    return pid;
}

} // namespace

FirstPictureWatch::FirstPictureWatch() : m_display(XOpenDisplay(nullptr))
{
    Display* display = DisplayOf(m_display);
    if (display == nullptr)
    {
        return;
    }
    int damageError = 0;
    if (!XDamageQueryExtension(display, &m_damageEvent, &damageError))
    {
        m_damageEvent = -1;
        return;
    }
    XESetError(display, XAddExtension(display)->extension, IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
}

FirstPictureWatch::~FirstPictureWatch()
{
    if (m_display != nullptr)
    {
        XCloseDisplay(DisplayOf(m_display));
    }
}

bool FirstPictureWatch::nextEvent(void* event, int endFd, std::chrono::steady_clock::time_point deadline)
{
    Display* display = DisplayOf(m_display);
    while (XPending(display) == 0)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            return false;
        }
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {endFd, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left.count())) > 0 && fds[1].revents != 0)
        {
            return false;
        }
    }
    XNextEvent(display, static_cast<XEvent*>(event));
    return true;
}

std::optional<std::uint64_t> FirstPictureWatch::untilFirstPicture(pid_t pid, int endFd, std::chrono::seconds giveUp)
{
    Display* display = DisplayOf(m_display);
    const auto deadline = std::chrono::steady_clock::now() + giveUp;
    Window shown = 0;
    Damage damage = 0;
    XEvent event{};
    while (nextEvent(&event, endFd, deadline))
    {
        if (shown == 0 && event.type == MapNotify && !event.xmap.override_redirect &&
            ProcessOf(display, event.xmap.window) == static_cast<unsigned long>(pid))
        {
            shown = event.xmap.window;
            // Made after the map: only what is drawn from now on counts.
            damage = XDamageCreate(display, shown, XDamageReportNonEmpty);
            XFlush(display);
        }
        else if (shown != 0 && event.type == m_damageEvent + XDamageNotify &&
                 reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == shown)
        {
            XDamageDestroy(display, damage);
            XFlush(display);
            return shown;
        }
    }
    if (damage != 0)
    {
        XDamageDestroy(display, damage);
        XFlush(display);
    }
    return std::nullopt;
}

void FirstPictureWatch::askToClose(std::uint64_t window)
{
    Display* display = DisplayOf(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace sorv::platform::window::testing
