// What the X server says of the pens, taken as it comes: device
// descriptions of any ranges (empty, reversed, not finite) chosen from, raw
// events of any devices, valuator numbers and values made into packets,
// which must stay within the opened ranges, and hierarchy changes between
// them that take devices away and describe them anew.
#include "fuzz/TakeValue.hpp"
#include "platform/devices/PenDevices.hpp"
#include "platform/devices/PenList.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace dev = sorv::platform::devices;

using sorv::fuzz::Take;

dev::PenDeviceDescription TakeDevice(const std::uint8_t*& data, std::size_t& size)
{
    dev::PenDeviceDescription device;
    device.id = Take<std::uint8_t>(data, size);
    device.use = static_cast<dev::PenDeviceUse>(Take<std::uint8_t>(data, size) % 5);
    device.hasTouchClass = (Take<std::uint8_t>(data, size) & 1) != 0;
    const int valuators = Take<std::uint8_t>(data, size) % 6;
    for (int i = 0; i < valuators; ++i)
    {
        dev::PenValuator v;
        v.label = static_cast<dev::PenAxisLabel>(Take<std::uint8_t>(data, size) % 4);
        v.number = Take<std::uint8_t>(data, size);
        v.minimum = Take<double>(data, size);
        v.maximum = Take<double>(data, size);
        device.valuators.push_back(v);
    }
    return device;
}

std::vector<dev::PenDeviceDescription> TakeDevices(const std::uint8_t*& data, std::size_t& size)
{
    std::vector<dev::PenDeviceDescription> devices;
    for (int i = 0; i < 3; ++i)
    {
        devices.push_back(TakeDevice(data, size));
    }
    return devices;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dev::PenList list;
    list.choose(TakeDevices(data, size));
    // The range the context opened with stays while the pens change.
    const std::optional<dev::PenAxis> pressure = dev::OpenedPressureAxis(list.pens());
    while (size > 0)
    {
        switch (Take<std::uint8_t>(data, size) % 4)
        {
        case 0:
            list.drop(std::vector<std::int32_t>{Take<std::uint8_t>(data, size)});
            break;
        case 1:
            list.choose(TakeDevices(data, size));
            break;
        default:
        {
            const std::int32_t device = Take<std::uint8_t>(data, size);
            std::vector<dev::ValuatorValue> values(Take<std::uint8_t>(data, size) % 4);
            for (dev::ValuatorValue& v : values)
            {
                v.number = Take<std::uint8_t>(data, size);
                v.value = Take<double>(data, size);
            }
            if (const std::optional<dev::PenPacket> packet = list.take(device, values, pressure))
            {
                const bool pressureOut =
                    pressure ? packet->pressure > std::uint32_t(pressure->maximum) : packet->pressure != 0;
                if (pressureOut || packet->azimuth < 0 || packet->azimuth > dev::AzimuthAxis.maximum ||
                    packet->altitude < 0 || packet->altitude > dev::AltitudeAxis.maximum)
                {
                    std::abort();
                }
            }
            break;
        }
        }
    }
    return 0;
}
