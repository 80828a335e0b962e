#include "platform/window/testing/InputHierarchyClient.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <string>

namespace sorv::platform::window::testing {

namespace {

Display* DisplayOf(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

InputHierarchyClient::InputHierarchyClient() : m_display(XOpenDisplay(nullptr))
{
}

InputHierarchyClient::~InputHierarchyClient()
{
    if (m_display)
    {
        XCloseDisplay(DisplayOf(m_display));
    }
}

bool InputHierarchyClient::addMaster(const std::string& name)
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return false;
    }
    std::string owned = name;
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = owned.data();
    add.send_core = True;
    add.enable = True;
    const Status status = XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(display, False);
    return status == Success;
}

bool InputHierarchyClient::removeMaster(const std::string& name)
{
    Display* display = DisplayOf(m_display);
    // The master pointer is the one named "<name> pointer".
    const int id = deviceId(name + " pointer");
    if (!display || id == 0)
    {
        return false;
    }
    XIRemoveMasterInfo remove{};
    remove.type = XIRemoveMaster;
    remove.deviceid = id;
    remove.return_mode = XIFloating;
    const Status status = XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
    XSync(display, False);
    return status == Success;
}

int InputHierarchyClient::deviceId(const std::string& name) const
{
    Display* display = DisplayOf(m_display);
    if (!display)
    {
        return 0;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int id = 0;
    for (int i = 0; devices && i < count; ++i)
    {
        if (devices[i].name && name == devices[i].name)
        {
            id = devices[i].deviceid;
        }
    }
    if (devices)
    {
        XIFreeDeviceInfo(devices);
    }
    return id;
}

bool InputHierarchyClient::moveThrough(const std::string& master)
{
    Display* display = DisplayOf(m_display);
    const int id = deviceId(master + " pointer");
    if (!display || id == 0)
    {
        return false;
    }
    // XTest moves the XTest pointer of the client's own master.
    const Status status = XISetClientPointer(display, None, id);
    XSync(display, False);
    return status == Success;
}

void InputHierarchyClient::moveBy(int dx, int dy)
{
    Display* display = DisplayOf(m_display);
    if (display)
    {
        XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
        XSync(display, False);
    }
}

} // namespace sorv::platform::window::testing
