// Kept apart: the X11 headers define macros (None, Status, Bool) that
// clash with names elsewhere.
#include "platform/devices/XInputPenSource.hpp"

#include "platform/devices/XInputPenDecoding.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <utility>

namespace sorv::platform::devices {

namespace {

// The four entry points of the extension's library; Xlib itself is linked.
struct XIFunctions
{
    decltype(&XIQueryVersion) queryVersion = nullptr;
    decltype(&XISelectEvents) selectEvents = nullptr;
    decltype(&XIQueryDevice) queryDevice = nullptr;
    decltype(&XIFreeDeviceInfo) freeDeviceInfo = nullptr;
};

bool ResolveXI(const DynamicLibrary& library, XIFunctions& f)
{
    return library.resolve("XIQueryVersion", f.queryVersion) && library.resolve("XISelectEvents", f.selectEvents) &&
           library.resolve("XIQueryDevice", f.queryDevice) && library.resolve("XIFreeDeviceInfo", f.freeDeviceInfo);
}

class XInputPenConnection final : public XInputPenSource
{
public:
    explicit XInputPenConnection(std::string soname) : m_soname(std::move(soname)) {}
    ~XInputPenConnection() override
    {
        // The library hooks the display's close: it goes after the display.
        if (m_display)
        {
            XCloseDisplay(m_display);
        }
    }

    RuntimeLoad load() override
    {
        DynamicLibrary library(m_soname);
        if (!library.isOpen())
        {
            return RuntimeLoad::Absent;
        }
        XIFunctions functions;
        if (!ResolveXI(library, functions))
        {
            return RuntimeLoad::EntryPointsMissing;
        }
        m_library = std::move(library);
        m_xi = functions;
        return RuntimeLoad::Loaded;
    }

    std::string libraryName() const override { return m_soname; }

    bool connect() override
    {
        if (m_display)
        {
            return true;
        }
        if (!m_library.isOpen())
        {
            return false;
        }
        Display* display = XOpenDisplay(nullptr);
        if (!display)
        {
            return false;
        }
        int event = 0;
        int error = 0;
        // Raw events pass grabs from version 2.1 on; 2.2 is asked for, the
        // version whose devices describe touch.
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(display, "XInputExtension", &m_opcode, &event, &error) ||
            m_xi.queryVersion(display, &major, &minor) != Success || major * 100 + minor < 201)
        {
            XCloseDisplay(display);
            return false;
        }
        m_display = display;
        select(false);
        return true;
    }

    std::vector<PenDeviceDescription> devices() override
    {
        std::vector<PenDeviceDescription> found;
        if (!m_display)
        {
            return found;
        }
        // Each label once, and only if some device made it: no atom is made
        // here, and a device plugged in later is seen at the next call.
        const PenLabelAtoms labels{XInternAtom(m_display, "Abs Pressure", True),
                                   XInternAtom(m_display, "Abs Tilt X", True),
                                   XInternAtom(m_display, "Abs Tilt Y", True)};
        // All devices at once: asking for one that went meanwhile would be
        // an error, and Xlib's default handler ends the process.
        int count = 0;
        XIDeviceInfo* info = m_xi.queryDevice(m_display, XIAllDevices, &count);
        for (int i = 0; info && i < count; ++i)
        {
            found.push_back(DescriptionOf(info[i], labels));
        }
        if (info)
        {
            m_xi.freeDeviceInfo(info);
        }
        return found;
    }

    bool selectRawMotion() override { return m_display && select(true); }
    void deselectRawMotion() override
    {
        if (m_display)
        {
            select(false);
        }
    }

    PenEvents drain() override
    {
        PenEvents events;
        if (!m_display)
        {
            return events;
        }
        while (XPending(m_display) > 0)
        {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
            {
                continue;
            }
            if (cookie->evtype == XI_HierarchyChanged)
            {
                events.emplace_back(HierarchyChangeOf(*static_cast<const XIHierarchyEvent*>(cookie->data)));
            }
            else if (cookie->evtype == XI_RawMotion)
            {
                events.emplace_back(RawEventOf(*static_cast<const XIRawEvent*>(cookie->data)));
            }
            XFreeEventData(m_display, cookie);
        }
        return events;
    }

private:
    // Hierarchy changes always; raw motion while a context is open. Every
    // device at once, on the root window: a selection that cannot fail.
    bool select(bool rawMotion)
    {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_HierarchyChanged);
        if (rawMotion)
        {
            XISetMask(bits, XI_RawMotion);
        }
        XIEventMask mask{XIAllDevices, int(sizeof bits), bits};
        const bool selected = m_xi.selectEvents(m_display, DefaultRootWindow(m_display), &mask, 1) == Success;
        XFlush(m_display);
        return selected;
    }

    std::string m_soname;
    DynamicLibrary m_library;
    XIFunctions m_xi;
    Display* m_display = nullptr;
    int m_opcode = 0;
};

} // namespace

std::unique_ptr<XInputPenSource> CreateXInputPenConnection(std::string soname)
{
    return std::make_unique<XInputPenConnection>(std::move(soname));
}

} // namespace sorv::platform::devices
