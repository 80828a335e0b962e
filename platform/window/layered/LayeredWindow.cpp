#include "platform/window/layered/LayeredWindow.hpp"

#include <algorithm>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
// For the error hook of a connection; it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace sorv::platform::window {

namespace {

// X limits a window's sides to 16 bits; the image library stays far below.
constexpr std::int32_t MaxSide = 32767;

// Set by the connection's error hook and read after a round trip; a
// connection is used on one thread only.
thread_local bool t_refused = false;

// The process's error handler (SDL's, for the UI thread's connection) ends
// the program on any error, so this connection takes its errors through an
// extension hook of its own, which Xlib asks first.
int TakeError(Display*, xError*, XExtCodes*, int* result)
{
    t_refused = true;
    *result = 0;
    return 1;
}

struct Area
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The primary monitor, else the first one, else the whole screen.
Area PrimaryMonitor(Display* display, int screen)
{
    Area area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
    {
        return area;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (monitors == nullptr)
    {
        return area;
    }
    const XRRMonitorInfo* chosen = count > 0 ? monitors : nullptr;
    for (int i = 0; i < count; ++i)
    {
        if (monitors[i].primary)
        {
            chosen = &monitors[i];
        }
    }
    if (chosen != nullptr)
    {
        area = {chosen->x, chosen->y, chosen->width, chosen->height};
    }
    XRRFreeMonitors(monitors);
    return area;
}

// Whether pixels of the visual are the picture's BGRA words read in the
// host's order (the alpha byte, when the visual has none, is left over).
bool HoldsBGRA(const Visual* visual)
{
    return visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

} // namespace

struct LayeredWindow::Connection
{
    Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    Visual* visual = nullptr;
    int depth = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

LayeredWindow::LayeredWindow() = default;

LayeredWindow::~LayeredWindow()
{
    destroy();
}

bool LayeredWindow::connect()
{
    if (m_x)
    {
        return true;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        return false;
    }
    XExtCodes* codes = XAddExtension(display);
    if (codes == nullptr)
    {
        XCloseDisplay(display);
        return false;
    }
    XESetError(display, codes->extension, TakeError);
    m_x = std::make_unique<Connection>();
    m_x->display = display;
    return true;
}

bool LayeredWindow::create(std::string_view className, std::int32_t width, std::int32_t height)
{
    if (!m_x || m_x->window != 0 || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
    {
        return false;
    }
    Display* display = m_x->display;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    t_refused = false;

    // A 32-bit visual carries the picture's alpha to a compositor.
    XVisualInfo argb{};
    const bool hasAlpha = XMatchVisualInfo(display, screen, 32, TrueColor, &argb) && HoldsBGRA(argb.visual);
    Visual* visual = hasAlpha ? argb.visual : DefaultVisual(display, screen);
    const int depth = hasAlpha ? 32 : DefaultDepth(display, screen);
    const Colormap colormap = XCreateColormap(display, root, visual, AllocNone);

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    const Area monitor = PrimaryMonitor(display, screen);
    const Window window =
        XCreateWindow(display, root, monitor.x + (monitor.width - width) / 2, monitor.y + (monitor.height - height) / 2,
                      static_cast<unsigned>(width), static_cast<unsigned>(height), 0, depth, InputOutput, visual,
                      CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);

    std::string name(className);
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(display, window, &hint);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&splash), 1);
    XSync(display, False);
    if (t_refused)
    {
        XDestroyWindow(display, window);
        XFreeColormap(display, colormap);
        XSync(display, False);
        return false;
    }
    m_x->window = window;
    m_x->colormap = colormap;
    m_x->visual = visual;
    m_x->depth = depth;
    m_x->width = width;
    m_x->height = height;
    return true;
}

bool LayeredWindow::setPicture(std::span<const std::uint8_t> premultipliedBGRA)
{
    if (!m_x || m_x->window == 0 || !HoldsBGRA(m_x->visual) ||
        premultipliedBGRA.size() != std::size_t(m_x->width) * std::size_t(m_x->height) * 4)
    {
        return false;
    }
    Display* display = m_x->display;
    const auto width = static_cast<unsigned>(m_x->width);
    const auto height = static_cast<unsigned>(m_x->height);
    // Xlib only reads the pixels; it frees them in XDestroyImage unless
    // they are taken back first.
    XImage* image = XCreateImage(display, m_x->visual, static_cast<unsigned>(m_x->depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(premultipliedBGRA.data())), width,
                                 height, 32, static_cast<int>(width * 4));
    if (image == nullptr)
    {
        return false;
    }
    if (image->bits_per_pixel != 32)
    {
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    image->byte_order = LSBFirst;
    t_refused = false;
    const Pixmap pixmap = XCreatePixmap(display, m_x->window, width, height, static_cast<unsigned>(m_x->depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(display, gc);
    // The server paints the window from the pixmap whenever it must, so
    // no exposure needs an answer; it keeps the pixmap while in use.
    XSetWindowBackgroundPixmap(display, m_x->window, pixmap);
    XFreePixmap(display, pixmap);
    XSync(display, False);
    return !t_refused;
}

void LayeredWindow::setOpacity(std::int32_t alpha)
{
    if (!m_x || m_x->window == 0)
    {
        return;
    }
    Display* display = m_x->display;
    // Full opacity is 0xFFFFFFFF: each step of 1 in 255 is 0x01010101.
    const unsigned long opacity = static_cast<unsigned long>(std::clamp(alpha, 0, 255)) * 0x01010101ul;
    XChangeProperty(display, m_x->window, XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&opacity), 1);
    XFlush(display);
}

void LayeredWindow::show()
{
    if (!m_x || m_x->window == 0)
    {
        return;
    }
    XMapRaised(m_x->display, m_x->window);
    XSync(m_x->display, False);
}

bool LayeredWindow::processEvent()
{
    if (!m_x || m_x->window == 0)
    {
        return false;
    }
    if (XPending(m_x->display) == 0)
    {
        return true;
    }
    XEvent event;
    XNextEvent(m_x->display, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == m_x->window)
    {
        m_x->window = 0;
        return false;
    }
    return true;
}

void LayeredWindow::destroy()
{
    if (!m_x)
    {
        return;
    }
    Display* display = m_x->display;
    if (m_x->window != 0)
    {
        XDestroyWindow(display, m_x->window);
    }
    if (m_x->colormap != 0)
    {
        XFreeColormap(display, m_x->colormap);
    }
    // Closing waits for the server to have handled every request first,
    // the destruction among them.
    XCloseDisplay(display);
    m_x.reset();
}

} // namespace sorv::platform::window
