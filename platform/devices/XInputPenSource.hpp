#pragma once
// What the pen tablet runtime needs of the X server's input extension
// (XInput 2): the devices as the extension describes them, raw motion of
// every device, and news of hierarchy changes (a device added, removed,
// enabled or disabled). XInputPenConnection is the one on the X server;
// tests give a scripted one.

#include "platform/devices/PenDevices.hpp"
#include "platform/devices/RuntimeLoad.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sorv::platform::devices {

// One raw motion event: the device that sent it and the valuators it set.
struct PenRawEvent
{
    std::int32_t deviceId = 0;
    std::vector<ValuatorValue> values;
};

// A change of the device hierarchy, with the devices it took away (removed
// or disabled); what it added is read from the devices as they are now.
struct PenHierarchyChange
{
    std::vector<std::int32_t> gone;
};

// What arrived since the last drain, in the order it came: a motion event
// after a change is of the devices as they are after it.
using PenEvent = std::variant<PenRawEvent, PenHierarchyChange>;
using PenEvents = std::vector<PenEvent>;

class XInputPenSource
{
public:
    virtual ~XInputPenSource() = default;
    // Opens the extension's library and checks its entry points.
    [[nodiscard]] virtual RuntimeLoad load() = 0;
    // The library's soname, for the log.
    virtual std::string libraryName() const = 0;
    // Connects (once) and asks for hierarchy changes; false without an X
    // server or an extension of version 2.2.
    [[nodiscard]] virtual bool connect() = 0;
    // Every device the server has.
    virtual std::vector<PenDeviceDescription> devices() = 0;
    // Asks for raw motion of every device from now on.
    [[nodiscard]] virtual bool selectRawMotion() = 0;
    // What is pending, without waiting.
    virtual PenEvents drain() = 0;
    // Stops raw motion; hierarchy changes still arrive.
    virtual void deselectRawMotion() = 0;
};

// XInput 2 on an Xlib connection of its own to the default display, the
// extension's library opened by soname.
std::unique_ptr<XInputPenSource> CreateXInputPenConnection(std::string soname = "libXi.so.6");

} // namespace sorv::platform::devices
