#pragma once
// The pen tablet on the X server's input extension (XInput 2). The pens
// are the devices PenOf accepts; the context reads raw motion of every
// device, which passes the pointer grab that a press in the window holds
// (window events stop while the tip is down), and keeps the pens' events
// only. Each read drains what is pending and hands out the newest packet,
// so a frame sees the pen as it is. A hierarchy change is a device change,
// and an open context chooses its pens again on it (PenList): a tool the X
// driver adds when it first comes near the tablet is read from then on.
// No button is in the packet: the pen's buttons come as mouse buttons.

#include "platform/devices/PenTabletRuntime.hpp"
#include "platform/devices/XInputPenSource.hpp"

#include <memory>

namespace sorv::platform::devices {

std::unique_ptr<PenTabletRuntime> CreateXInputPenTabletRuntime(std::unique_ptr<XInputPenSource> source);

} // namespace sorv::platform::devices
