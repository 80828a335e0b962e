#include "platform/window/testing/ForeignClient.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace sorv::platform::window::testing {

namespace {

using Clock = std::chrono::steady_clock;

Display* DisplayOf(void* display)
{
    return static_cast<Display*>(display);
}

Atom AtomOf(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace

ForeignClient::ForeignClient() : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
    {
        return;
    }
    Display* display = DisplayOf(m_display);
    m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XFlush(display);
    m_thread = std::thread([this] { serve(); });
}

ForeignClient::~ForeignClient()
{
    m_running = false;
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    if (m_display)
    {
        XDestroyWindow(DisplayOf(m_display), m_window);
        XCloseDisplay(DisplayOf(m_display));
    }
}

void ForeignClient::offerClipboard(SelectionData data)
{
    std::lock_guard lock(m_mutex);
    m_clipboard = std::move(data);
    m_takeClipboard = true;
}

void ForeignClient::movePointer(int x, int y)
{
    std::lock_guard lock(m_mutex);
    m_pointerX = x;
    m_pointerY = y;
    m_movePointer = true;
}

bool ForeignClient::dropOn(std::uint64_t window, int x, int y, SelectionData data)
{
    {
        std::lock_guard lock(m_mutex);
        m_dragged = std::move(data);
        m_dropTarget = static_cast<unsigned long>(window);
        m_dropX = x;
        m_dropY = y;
        m_startDrop = true;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!m_finished && Clock::now() < deadline)
    {
        Pause();
    }
    return m_finished;
}

void ForeignClient::serve()
{
    Display* display = DisplayOf(m_display);
    while (m_running)
    {
        takeCommands();
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            handle(&event);
        }
        Pause();
    }
}

void ForeignClient::sendDndMessage(const char* type, long l1, long l2, long l3, long l4)
{
    Display* display = DisplayOf(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_dropTarget;
    event.xclient.message_type = AtomOf(display, type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_window);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, m_dropTarget, False, NoEventMask, &event);
    XFlush(display);
}

void ForeignClient::takeCommands()
{
    Display* display = DisplayOf(m_display);
    std::lock_guard lock(m_mutex);
    if (m_takeClipboard)
    {
        m_takeClipboard = false;
        XSetSelectionOwner(display, AtomOf(display, "CLIPBOARD"), m_window, CurrentTime);
        XFlush(display);
    }
    if (m_movePointer)
    {
        m_movePointer = false;
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, m_pointerX, m_pointerY);
        XFlush(display);
    }
    if (m_startDrop && !m_dragged.empty())
    {
        m_startDrop = false;
        // The drag protocol, version 5: enter with up to three types, one
        // position, then the drop; the window asks for the data meanwhile.
        XSetSelectionOwner(display, AtomOf(display, "XdndSelection"), m_window, CurrentTime);
        const long type = static_cast<long>(AtomOf(display, m_dragged.front().first.c_str()));
        sendDndMessage("XdndEnter", 5L << 24, type, None, None);
        sendDndMessage("XdndPosition", 0, (long(m_dropX) << 16) | m_dropY, CurrentTime,
                       static_cast<long>(AtomOf(display, "XdndActionCopy")));
        sendDndMessage("XdndDrop", 0, CurrentTime, 0, 0);
    }
}

void ForeignClient::handle(void* raw)
{
    XEvent& event = *static_cast<XEvent*>(raw);
    Display* display = DisplayOf(m_display);
    if (event.type == SelectionRequest)
    {
        answer(&event.xselectionrequest);
    }
    else if (event.type == ClientMessage && event.xclient.message_type == AtomOf(display, "XdndFinished"))
    {
        m_finished = true;
    }
}

void ForeignClient::answer(void* raw)
{
    const XSelectionRequestEvent& request = *static_cast<XSelectionRequestEvent*>(raw);
    Display* display = DisplayOf(m_display);
    SelectionData offered;
    {
        std::lock_guard lock(m_mutex);
        offered = request.selection == AtomOf(display, "CLIPBOARD") ? m_clipboard : m_dragged;
    }
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property == None ? request.target : request.property;
    if (request.target == AtomOf(display, "TARGETS"))
    {
        std::vector<Atom> targets{AtomOf(display, "TARGETS")};
        for (const auto& [target, data] : offered)
        {
            targets.push_back(AtomOf(display, target.c_str()));
        }
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        reply.property = property;
    }
    for (const auto& [target, data] : offered)
    {
        if (request.target == AtomOf(display, target.c_str()))
        {
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            reply.property = property;
        }
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        return std::nullopt;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = AtomOf(display, "SORV_TEST_READ");
    XConvertSelection(display, AtomOf(display, selection.c_str()), AtomOf(display, target.c_str()), property, window,
                      CurrentTime);
    XFlush(display);
    std::optional<std::string> result;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    bool answered = false;
    while (!answered && Clock::now() < deadline)
    {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event))
        {
            answered = true;
            if (event.xselection.property != None)
            {
                Atom type = None;
                int format = 0;
                unsigned long count = 0;
                unsigned long remaining = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                                       &count, &remaining, &data) == Success &&
                    data)
                {
                    result = std::string(reinterpret_cast<const char*>(data), count * (format / 8));
                    XFree(data);
                }
            }
        }
        Pause();
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}

} // namespace sorv::platform::window::testing
