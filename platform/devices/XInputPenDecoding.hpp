#pragma once
// The input extension's structures as the pen tablet reads them, apart from
// the connection that receives them: a device's description, a raw motion
// event and a hierarchy change. It brings in the X11 headers, whose macros
// (None, Status, Bool) clash with names elsewhere: only sources compiled on
// their own include it.

#include "platform/devices/XInputPenSource.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace sorv::platform::devices {

// The atoms of the valuator labels a pen is known by ("Abs Pressure", "Abs
// Tilt X", "Abs Tilt Y"); None for a label no device has made.
struct PenLabelAtoms
{
    Atom pressure = None;
    Atom tiltX = None;
    Atom tiltY = None;
};

// The device with its valuators under their numbers, a touch class noted.
PenDeviceDescription DescriptionOf(const XIDeviceInfo& device, const PenLabelAtoms& labels);

// One value for each bit set in the mask, in bit order.
PenRawEvent RawEventOf(const XIRawEvent& raw);

// The devices the change removed or disabled.
PenHierarchyChange HierarchyChangeOf(const XIHierarchyEvent& event);

} // namespace sorv::platform::devices
