/*
 * Observes the desktop over an X connection of its own, so that tests can check which windows
 * appear and how they look. The constructor selects the root window's events, and windows made
 * from then on wait in the queue until windowsMade collects them; the other queries ask the server
 * directly. Errors only set a thread-local flag, which must be cleared before the requests it is
 * to cover and read after a reply. The queries need an open display: only the constructor and
 * destructor allow for a null one.
 */
#include "platform/window/testing/DesktopWatch.hpp"

#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
// For the error hook of a connection; it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace sorv::platform::window::testing {

namespace {

// Windows the watch looks at may go at any moment: their errors are noted
// on this connection instead of reaching the process's handler, which
// would end the test program.
thread_local bool t_failed = false;

// Returning 1 tells Xlib that the error is dealt with, so the process's handler is not called. The
// 0 in result makes a call that was waiting for a reply report failure.
int NoteError(Display*, xError*, XExtCodes*, int* result)
{
    t_failed = true;
    *result = 0;
    return 1;
}

Display* DisplayOf(void* display)
{
    return static_cast<Display*>(display);
}

// Empty when the property is missing, which keeps a window that never had an opacity set apart
// from one set to 255.
std::optional<std::int32_t> OpacityOf(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom opacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    std::optional<std::int32_t> result;
    if (XGetWindowProperty(display, window, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) ==
            Success &&
        data != nullptr && format == 32 && count == 1)
    {
        // Format 32 arrives as a C long, whatever its size. The division undoes the scaling from 0
        // to 255: 0x40404040 gives 0x40, which is 64.
        result = static_cast<std::int32_t>(*reinterpret_cast<unsigned long*>(data) / 0x01010101ul);
    }
    if (data != nullptr)
    {
        XFree(data);
    }
    return result;
}

} // namespace

DesktopWatch::DesktopWatch() : m_display(XOpenDisplay(nullptr))
{
    Display* display = DisplayOf(m_display);
    if (display == nullptr)
    {
        return;
    }
    XESetError(display, XAddExtension(display)->extension, NoteError);
    // Several clients may select this mask on the root at once, so it works beside a window
    // manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Waits until the server has the selection; a window made on another connection right
    // afterwards could otherwise go unreported.
    XSync(display, False);
}

DesktopWatch::~DesktopWatch()
{
    if (m_display != nullptr)
    {
        XCloseDisplay(DisplayOf(m_display));
    }
}

ScreenArea DesktopWatch::primaryMonitor()
{
    Display* display = DisplayOf(m_display);
    const int screen = DefaultScreen(display);
    ScreenArea area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    for (int i = 0; i < count; ++i)
    {
        // The first monitor stands in until a primary one is met: if the second is primary, the
        // area is set at 0 and replaced at 1. Without monitors the whole screen stays.
        if (i == 0 || monitors[i].primary)
        {
            area = {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        }
    }
    if (monitors != nullptr)
    {
        XRRFreeMonitors(monitors);
    }
    return area;
}

// Looks at the root's direct children only, so a window that a window manager has put inside a
// frame is not found by its own class.
std::vector<TopLevelWindow> DesktopWatch::windowsOfClass(std::string_view className)
{
    Display* display = DisplayOf(m_display);
    std::vector<TopLevelWindow> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        // Cleared for each child, so that a window gone since the tree was read is skipped alone
        // and does not spoil the next ones.
        t_failed = false;
        XClassHint hint{};
        XWindowAttributes attributes{};
        const bool named = XGetClassHint(display, children[i], &hint) != 0;
        // Compared before the strings are freed below.
        const bool ours = named && hint.res_class != nullptr && className == hint.res_class;
        if (named)
        {
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // The flag is read last, when the replies are in. A window that goes after this is still
        // listed, without an opacity.
        if (!ours || !XGetWindowAttributes(display, children[i], &attributes) || t_failed)
        {
            continue;
        }
        TopLevelWindow window;
        window.id = children[i];
        window.area = {attributes.x, attributes.y, attributes.width, attributes.height};
        window.overrideRedirect = attributes.override_redirect != 0;
        window.viewable = attributes.map_state == IsViewable;
        window.depth = attributes.depth;
        window.opacity = OpacityOf(display, children[i]);
        found.push_back(window);
    }
    if (children != nullptr)
    {
        XFree(children);
    }
    return found;
}

// The list grows from call to call and keeps windows that have since been destroyed. The creation
// event tells nothing of map state, depth or opacity, so those fields are left as they start.
std::vector<TopLevelWindow> DesktopWatch::windowsMade()
{
    Display* display = DisplayOf(m_display);
    // The round trip brings every event the server sent before it.
    XSync(display, False);
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // The root's selection also brings moves, maps and destructions; these are taken off the
        // queue and dropped.
        if (event.type == CreateNotify)
        {
            const XCreateWindowEvent& made = event.xcreatewindow;
            TopLevelWindow window;
            window.id = made.window;
            window.area = {made.x, made.y, made.width, made.height};
            window.overrideRedirect = made.override_redirect != 0;
            m_made.push_back(window);
        }
    }
    return m_made;
}

// Repeats a compositor's blend for one pixel: a 1x1 canvas is filled with the colour below, the
// window's pixel at x, y is laid over it, and the result is read back. The window's opacity
// property plays no part.
std::optional<RGB> DesktopWatch::shownOver(std::uint64_t id, RGB below, std::int32_t x, std::int32_t y)
{
    Display* display = DisplayOf(m_display);
    const auto window = static_cast<Window>(id);
    XWindowAttributes attributes{};
    t_failed = false;
    if (!XGetWindowAttributes(display, window, &attributes) || t_failed)
    {
        return std::nullopt;
    }
    XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
    XRenderPictFormat* opaque = XRenderFindStandardFormat(display, PictStandardRGB24);
    if (format == nullptr || opaque == nullptr)
    {
        return std::nullopt;
    }
    const Pixmap canvas = XCreatePixmap(display, window, 1, 1, 24);
    const Picture target = XRenderCreatePicture(display, canvas, opaque, 0, nullptr);
    const Picture source = XRenderCreatePicture(display, window, format, 0, nullptr);
    // Render's channels have 16 bits, and 257 maps 255 exactly to 65535.
    const XRenderColor colour{static_cast<unsigned short>(below[0] * 257), static_cast<unsigned short>(below[1] * 257),
                              static_cast<unsigned short>(below[2] * 257), 0xFFFF};
    XRenderFillRectangle(display, PictOpSrc, target, &colour, 0, 0, 1, 1);
    // Over takes the source as premultiplied: a channel of 40 with alpha 51 over 100 gives 40 +
    // 100 * 204 / 255 = 120.
    XRenderComposite(display, PictOpOver, source, 0, target, x, y, 0, 0, 0, 0, 1, 1);
    std::optional<RGB> shown;
    if (XImage* image = XGetImage(display, canvas, 0, 0, 1, 1, AllPlanes, ZPixmap))
    {
        const unsigned long pixel = XGetPixel(image, 0, 0);
        // The casts keep the low byte: 0x336699 gives 0x33, 0x66 and 0x99.
        shown = RGB{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel)};
        XDestroyImage(image);
    }
    XRenderFreePicture(display, source);
    XRenderFreePicture(display, target);
    XFreePixmap(display, canvas);
    // Creating pictures and drawing have no replies, so their errors are sure to be in only after
    // this round trip; the flag is read after it.
    XSync(display, False);
    if (t_failed)
    {
        return std::nullopt;
    }
    return shown;
}

} // namespace sorv::platform::window::testing
