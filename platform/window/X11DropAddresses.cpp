#include "platform/window/X11DropAddresses.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <climits>
#include <string_view>

namespace sorv::platform::window {

namespace {

// The lines of a text/uri-list: CR LF apart (a bare LF is taken too), with
// comments starting with '#'.
std::vector<std::string> UriListLines(std::string_view list)
{
    std::vector<std::string> lines;
    while (!list.empty())
    {
        const std::size_t end = list.find_first_of("\r\n");
        const std::string_view line = list.substr(0, end);
        if (!line.empty() && line.front() != '#')
        {
            lines.emplace_back(line);
        }
        list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
    }
    return lines;
}

// The list a drop's selection delivered, as SDL will read it: 8-bit data of
// the type text/uri-list. Empty when the event is no such delivery.
std::optional<std::vector<std::string>> DroppedList(const XSelectionEvent& event)
{
    Display* display = event.display;
    if (event.property == None || event.selection != XInternAtom(display, "XdndSelection", False) ||
        event.target != XInternAtom(display, "text/uri-list", False))
    {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Not deleted: SDL reads the property after this.
    if (XGetWindowProperty(display, event.requestor, event.property, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success)
    {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> lines;
    if (format == 8 && data)
    {
        lines = UriListLines({reinterpret_cast<const char*>(data), items});
    }
    if (data)
    {
        XFree(data);
    }
    return lines;
}

} // namespace

X11DropAddresses::~X11DropAddresses()
{
    stop();
}

void X11DropAddresses::start()
{
    if (m_started)
    {
        return;
    }
    // The filter sees each event as it is queued, on the thread that queues
    // it; the window system's events come from the UI thread's pump.
    SDL_SetEventFilter(&X11DropAddresses::Filter, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    m_started = true;
}

void X11DropAddresses::stop()
{
    if (!m_started)
    {
        return;
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
    m_started = false;
    m_addresses.reset();
}

std::optional<std::vector<std::string>> X11DropAddresses::take()
{
    std::optional<std::vector<std::string>> taken = std::move(m_addresses);
    m_addresses.reset();
    return taken;
}

int X11DropAddresses::Filter(void* self, SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT)
    {
        return 1;
    }
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == SelectionNotify)
    {
        if (std::optional<std::vector<std::string>> list = DroppedList(message->msg.x11.event.xselection))
        {
            static_cast<X11DropAddresses*>(self)->m_addresses = std::move(list);
        }
    }
    // Nothing else takes the window system's events: they are not queued.
    return 0;
}

} // namespace sorv::platform::window
