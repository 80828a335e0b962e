/*
 * Asks the X server where a window's monitor lies and how much of the desktop its panels leave
 * free. FirstMonitorArea goes from the RandR outputs to one output's CRTC, and falls back to the
 * root window's rectangle when a step yields nothing. PublishedWorkArea reads two root properties
 * and picks one desktop's area from them. No answer is kept here, so each call asks again, and the
 * RandR results sit in owning pointers that free them on every return.
 */
#include "platform/window/X11Screen.hpp"

#include "platform/window/WorkArea.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

namespace sorv::platform::window {

namespace {

// A property of the root window as 32-bit values, as Xlib hands them
// (longs); empty when it is missing or of another format.
std::vector<long> CardinalsOf(Display* display, Window root, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Enough for 64 desktops' four values.
    constexpr long MaximumValues = 256;
    if (XGetWindowProperty(display, root, property, 0, MaximumValues, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) != Success)
    {
        return {};
    }
    std::vector<long> values;
    // A missing property also counts as Success, with no type and no data; one of another type
    // comes back with that type and no items. Both leave the list empty.
    if (data && type == XA_CARDINAL && format == 32)
    {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    // Xlib may allocate data even for a result without values, so it is freed whether or not any
    // were taken.
    if (data)
    {
        XFree(data);
    }
    return values;
}

} // namespace

Display* X11DisplayOf(void* sdlWindow)
{
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // The version must be set before this call. The subsystem is tested last because info.info is
    // a union: its x11 member means something only on X11.
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return nullptr;
    }
    return info.info.x11.display;
}

std::optional<ScreenSize> RootWindowSize(Display* display, Window root)
{
    Window geometryRoot = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, root, &geometryRoot, &x, &y, &width, &height, &border, &depth))
    {
        return std::nullopt;
    }
    return ScreenSize{std::int32_t(width), std::int32_t(height)};
}

OutputInfo FirstShownOutput(Display* display, XRRScreenResources& resources, Window root)
{
    const RROutput primary = XRRGetOutputPrimary(display, root);
    // Both lists get one entry per output, even where its info is null, so that the chosen index
    // fits either.
    std::vector<DisplayOutput> outputs;
    std::vector<OutputInfo> infos;
    for (int i = 0; i < resources.noutput; ++i)
    {
        OutputInfo info(XRRGetOutputInfo(display, &resources, resources.outputs[i]));
        outputs.push_back(
            {info && info->connection == RR_Connected, info && info->crtc != 0, resources.outputs[i] == primary});
        infos.push_back(std::move(info));
    }
    const std::optional<std::size_t> chosen = ChooseDisplayOutput(outputs);
    return chosen ? std::move(infos[*chosen]) : OutputInfo();
}

std::optional<ClientArea> FirstMonitorArea(Display* display, Window root)
{
    const std::optional<ScreenSize> rootSize = RootWindowSize(display, root);
    if (!rootSize)
    {
        return std::nullopt;
    }
    const ClientArea wholeRoot{0, 0, rootSize->width, rootSize->height};
    // Asking an older server for its outputs would be an error, which
    // Xlib's default handler answers by ending the process.
    int major = 0;
    int minor = 0;
    // The calls for the current resources and the primary output came with RandR 1.3: a 1.2 server
    // stops here, 1.3 goes on.
    if (!XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3))
    {
        return wholeRoot;
    }
    Resources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
    {
        return wholeRoot;
    }
    const OutputInfo output = FirstShownOutput(display, *resources, root);
    if (!output)
    {
        return wholeRoot;
    }
    const CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), output->crtc));
    // The CRTC is asked for after its output and may have been switched off in between; it then
    // has no mode, and an empty area must not be returned.
    if (!crtc || crtc->mode == 0 || crtc->width == 0 || crtc->height == 0)
    {
        return wholeRoot;
    }
    // The CRTC's size is that of its picture on the screen, turned as it is.
    return ClientArea{crtc->x, crtc->y, std::int32_t(crtc->width), std::int32_t(crtc->height)};
}

WorkAreaAtoms InternWorkAreaAtoms(Display* display)
{
    // False creates an atom that does not exist yet, so the ids hold even if a window manager
    // starts later.
    return {XInternAtom(display, "_NET_WORKAREA", False), XInternAtom(display, "_NET_CURRENT_DESKTOP", False)};
}

std::optional<ClientArea> PublishedWorkArea(Display* display, Window root, const WorkAreaAtoms& atoms)
{
    const std::vector<long> areas = CardinalsOf(display, root, atoms.workArea);
    if (areas.empty())
    {
        return std::nullopt;
    }
    const std::vector<long> current = CardinalsOf(display, root, atoms.currentDesktop);
    // The sign is tested before the conversion, as -1 would become a huge index.
    const std::size_t desktop = current.empty() || current[0] < 0 ? 0 : std::size_t(current[0]);
    // Some window managers publish one area for every desktop.
    if (const std::optional<ClientArea> area = DesktopWorkArea(areas, desktop))
    {
        return area;
    }
    return DesktopWorkArea(areas, 0);
}

} // namespace sorv::platform::window
