// Kept apart: the X11 headers define macros (None, Status, Bool) that
// clash with names elsewhere.
#include "platform/window/X11DisplayModes.hpp"

#include "platform/window/X11Screen.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace sorv::platform::window {

namespace {

// The result points into the resources and lives no longer than they do. Null for an id they don't
// list, such as the 0 of a CRTC that is off.
const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i)
    {
        if (resources.modes[i].id == id)
        {
            return &resources.modes[i];
        }
    }
    return nullptr;
}

// Frames per second: a dot clock of 148500000 over totals of 2200 by 1125 gives 60. A mode without
// totals gives 0 instead of a division by zero.
double RefreshOf(const XRRModeInfo& mode)
{
    const double pixels = double(mode.hTotal) * double(mode.vTotal);
    return pixels > 0.0 ? double(mode.dotClock) / pixels : 0.0;
}

// The screen area a CRTC covers with a mode of this size.
ScreenSize ExtentOf(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Rotation rotation)
{
    const bool turned = (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
    // A quarter turn swaps the sides: a 1920x1080 mode at (0, 0) turned by 90 degrees covers
    // 1080x1920.
    return {x + (turned ? height : width), y + (turned ? width : height)};
}

// The screen now, and the density it had when the connection was made:
// Xlib's own copy of the size is that of then.
struct Screen
{
    Display* display = nullptr;
    Window root = 0;
    ScreenSize size;
    ScreenSize densityPixels;
    ScreenSize densityMillimetres;
};

Screen ScreenOf(Display* display)
{
    const int number = DefaultScreen(display);
    Screen screen{display,
                  RootWindow(display, number),
                  {DisplayWidth(display, number), DisplayHeight(display, number)},
                  {DisplayWidth(display, number), DisplayHeight(display, number)},
                  {DisplayWidthMM(display, number), DisplayHeightMM(display, number)}};
    // Asks the server, as the mode may have changed since the connection was made. If that fails,
    // the size from the connection's start stands.
    if (const std::optional<ScreenSize> size = RootWindowSize(display, screen.root))
    {
        screen.size = *size;
    }
    return screen;
}

// The screen size that holds every active CRTC, ours at its new extent.
ScreenSize ScreenHolding(Display* display, XRRScreenResources& resources, RRCrtc ours, ScreenSize oursExtent)
{
    ScreenSize size = oursExtent;
    for (int i = 0; i < resources.ncrtc; ++i)
    {
        // The server still reports our CRTC with its old mode here, so counting it would keep the
        // screen too large after a switch to a smaller one.
        if (resources.crtcs[i] == ours)
        {
            continue;
        }
        CrtcInfo crtc(XRRGetCrtcInfo(display, &resources, resources.crtcs[i]));
        if (crtc && crtc->mode != 0)
        {
            const ScreenSize extent =
                ExtentOf(crtc->x, crtc->y, std::int32_t(crtc->width), std::int32_t(crtc->height), crtc->rotation);
            size = {std::max(size.width, extent.width), std::max(size.height, extent.height)};
        }
    }
    return size;
}

// Millimetres at the density the screen had.
ScreenSize MillimetresFor(ScreenSize size, const Screen& screen)
{
    // With 1920 pixels over 508 mm at the start, 3840 pixels give 1016 mm. The product is taken in
    // 64 bits before the division.
    const auto scale = [](std::int32_t pixels, std::int32_t densityPixels, std::int32_t densityMillimetres)
    { return densityPixels > 0 ? std::int32_t(std::int64_t(pixels) * densityMillimetres / densityPixels) : pixels; };
    return {scale(size.width, screen.densityPixels.width, screen.densityMillimetres.width),
            scale(size.height, screen.densityPixels.height, screen.densityMillimetres.height)};
}

// Compares with screen.size, so that field must hold the size in force at the call; when they are
// equal no request is sent. The server refuses a size of 0 mm with an error, hence the minimum of
// 1.
void SetScreenSize(const Screen& screen, ScreenSize size, ScreenSize millimetres)
{
    if (size != screen.size)
    {
        XRRSetScreenSize(screen.display, screen.root, size.width, size.height, std::max(millimetres.width, 1),
                         std::max(millimetres.height, 1));
    }
}

// Sets the CRTC with the screen grown before and shrunk after; false, with
// the screen as it was, when the server refuses the configuration or the
// screen cannot be that size.
bool ApplyCrtc(const Screen& screen, XRRScreenResources& resources, RRCrtc crtc, RRMode mode, int x, int y,
               Rotation rotation, std::vector<RROutput> outputs, ScreenSize finalSize, ScreenSize finalMillimetres)
{
    int minimumWidth = 0;
    int minimumHeight = 0;
    int maximumWidth = 0;
    int maximumHeight = 0;
    // The limits are checked before anything changes, because a size out of range comes back as an
    // X error and not as a status.
    if (!XRRGetScreenSizeRange(screen.display, screen.root, &minimumWidth, &minimumHeight, &maximumWidth,
                               &maximumHeight))
    {
        return false;
    }
    // The server refuses a CRTC that reaches past the screen, and a screen that cuts off an active
    // CRTC. So the screen has to hold both set-ups while the CRTC changes.
    const ScreenSize grown = ScreenBeforeCrtcChange(screen.size, finalSize);
    if (finalSize.width < minimumWidth || finalSize.height < minimumHeight || grown.width > maximumWidth ||
        grown.height > maximumHeight)
    {
        return false;
    }
    SetScreenSize(screen, grown, MillimetresFor(grown, screen));
    const Status status = XRRSetCrtcConfig(screen.display, &resources, crtc, CurrentTime, x, y, mode, rotation,
                                           outputs.data(), int(outputs.size()));
    if (status != RRSetConfigSuccess)
    {
        // The copy records that the screen is now at the grown size. With the unchanged screen,
        // SetScreenSize would find the old size already in force and skip the way back.
        Screen now = screen;
        now.size = grown;
        SetScreenSize(now, screen.size, MillimetresFor(screen.size, screen));
        XSync(screen.display, False);
        return false;
    }
    Screen now = screen;
    now.size = grown;
    SetScreenSize(now, finalSize, finalMillimetres);
    XSync(screen.display, False);
    return true;
}

} // namespace

bool X11DisplayModes::set(void* sdlWindow, std::int32_t width, std::int32_t height)
{
    Display* display = X11DisplayOf(sdlWindow);
    if (!display)
    {
        return false;
    }
    const Screen screen = ScreenOf(display);
    // Reads the configuration the server already has, without probing the monitors again.
    Resources resources(XRRGetScreenResourcesCurrent(display, screen.root));
    if (!resources)
    {
        return false;
    }
    const OutputInfo chosen = FirstShownOutput(display, *resources, screen.root);
    if (!chosen)
    {
        return false;
    }
    const XRROutputInfo& output = *chosen;
    CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), output.crtc));
    if (!crtc)
    {
        return false;
    }
    std::vector<DisplayMode> modes;
    for (int i = 0; i < output.nmode; ++i)
    {
        // An output lists its modes by id only; their sizes and timings are in the screen's
        // resources. An id not found there is passed over.
        if (const XRRModeInfo* mode = FindMode(*resources, output.modes[i]))
        {
            modes.push_back({mode->id, std::int32_t(mode->width), std::int32_t(mode->height), RefreshOf(*mode)});
        }
    }
    const XRRModeInfo* current = FindMode(*resources, crtc->mode);
    const std::optional<std::uint64_t> mode =
        ChooseDisplayMode(modes, width, height, current ? RefreshOf(*current) : 0);
    if (!mode)
    {
        return false;
    }
    const ScreenSize finalSize =
        ScreenHolding(display, *resources, output.crtc, ExtentOf(crtc->x, crtc->y, width, height, crtc->rotation));
    std::vector<RROutput> crtcOutputs(crtc->outputs, crtc->outputs + crtc->noutput);
    // Describes the set-up before the switch, but is stored only after a successful one.
    Kept kept{{output.crtc, crtc->mode, crtc->x, crtc->y, crtc->rotation, {}}, screen.size};
    kept.crtc.outputs.assign(crtcOutputs.begin(), crtcOutputs.end());
    if (!ApplyCrtc(screen, *resources, output.crtc, RRMode(*mode), crtc->x, crtc->y, crtc->rotation, crtcOutputs,
                   finalSize, MillimetresFor(finalSize, screen)))
    {
        return false;
    }
    // Only the first switch is kept: after going from 1920x1080 to 1280x720 and on to 800x600,
    // restore goes back to 1920x1080.
    if (!m_kept)
    {
        m_kept = std::move(kept);
        m_display = display;
    }
    return true;
}

bool X11DisplayModes::restore()
{
    if (!m_kept)
    {
        return true;
    }
    auto* display = static_cast<Display*>(m_display);
    const Screen screen = ScreenOf(display);
    // Fetched anew, since the server rejects a CRTC change that carries an outdated configuration
    // time.
    Resources resources(XRRGetScreenResourcesCurrent(display, screen.root));
    if (!resources)
    {
        return false;
    }
    // A reference into m_kept, so the reset has to come last. When a step fails m_kept stays, and
    // restore can be called again.
    const CrtcSetUp& kept = m_kept->crtc;
    std::vector<RROutput> outputs(kept.outputs.begin(), kept.outputs.end());
    if (!ApplyCrtc(screen, *resources, RRCrtc(kept.crtc), RRMode(kept.mode), kept.x, kept.y, Rotation(kept.rotation),
                   outputs, m_kept->screen, MillimetresFor(m_kept->screen, screen)))
    {
        return false;
    }
    m_kept.reset();
    m_display = nullptr;
    return true;
}

} // namespace sorv::platform::window
