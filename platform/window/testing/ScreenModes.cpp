#include "platform/window/testing/ScreenModes.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace sorv::platform::window::testing {

namespace {

Display* DisplayOf(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

ScreenModes::ScreenModes(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
}

ScreenModes::~ScreenModes()
{
    if (m_display)
    {
        XCloseDisplay(DisplayOf(m_display));
    }
}

bool ScreenModes::addMode(int width, int height)
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources || resources->noutput < 1)
    {
        if (resources)
        {
            XRRFreeScreenResources(resources);
        }
        return false;
    }
    // Blanking as a monitor's timings would have it; the refresh is 60 Hz.
    std::string name = std::to_string(width) + "x" + std::to_string(height) + "_test";
    XRRModeInfo mode{};
    mode.width = static_cast<unsigned int>(width);
    mode.height = static_cast<unsigned int>(height);
    mode.hTotal = static_cast<unsigned int>(width + width / 4);
    mode.hSyncStart = static_cast<unsigned int>(width + width / 16);
    mode.hSyncEnd = static_cast<unsigned int>(width + width / 8);
    mode.vTotal = static_cast<unsigned int>(height + 30);
    mode.vSyncStart = static_cast<unsigned int>(height + 3);
    mode.vSyncEnd = static_cast<unsigned int>(height + 7);
    mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
    mode.name = name.data();
    mode.nameLength = static_cast<unsigned int>(name.size());
    const RRMode id = XRRCreateMode(display, root, &mode);
    XRRAddOutputMode(display, resources->outputs[0], id);
    XRRFreeScreenResources(resources);
    XSync(display, False);
    return id != 0;
}

bool ScreenModes::switchTo(int width, int height)
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    if (!config)
    {
        return false;
    }
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    Rotation rotation = RR_Rotate_0;
    XRRConfigCurrentConfiguration(config, &rotation);
    bool switched = false;
    for (int i = 0; i < count; ++i)
    {
        if (sizes[i].width == width && sizes[i].height == height)
        {
            switched = XRRSetScreenConfig(display, config, root, i, rotation, CurrentTime) == RRSetConfigSuccess;
            break;
        }
    }
    XRRFreeScreenConfigInfo(config);
    XSync(display, False);
    return switched;
}

bool ScreenModes::placeMonitor(int x, int y, int width, int height)
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
    {
        return false;
    }
    bool placed = false;
    XRROutputInfo* output =
        resources->noutput > 0 ? XRRGetOutputInfo(display, resources, resources->outputs[0]) : nullptr;
    if (output && output->crtc != 0)
    {
        for (int i = 0; i < output->nmode && !placed; ++i)
        {
            for (int m = 0; m < resources->nmode; ++m)
            {
                const XRRModeInfo& mode = resources->modes[m];
                if (mode.id == output->modes[i] && int(mode.width) == width && int(mode.height) == height)
                {
                    RROutput shown = resources->outputs[0];
                    placed = XRRSetCrtcConfig(display, resources, output->crtc, CurrentTime, x, y, mode.id, RR_Rotate_0,
                                              &shown, 1) == RRSetConfigSuccess;
                    break;
                }
            }
        }
    }
    if (output)
    {
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    XSync(display, False);
    return placed;
}

void ScreenModes::publishWorkArea(int x, int y, int width, int height)
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return;
    }
    const long area[] = {x, y, width, height};
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
    XSync(display, False);
}

void ScreenModes::rootSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int w = 0;
    unsigned int h = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth))
    {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

} // namespace sorv::platform::window::testing
