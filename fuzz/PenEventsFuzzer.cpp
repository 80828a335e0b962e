// What the X server says of the pens, taken as it comes: device
// descriptions of any ranges (empty, reversed, not finite) chosen from, and
// raw events of any valuator numbers and values made into packets, which
// must stay within the opened ranges.
#include "fuzz/TakeValue.hpp"
#include "platform/devices/PenDevices.hpp"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<dev::PenDeviceDescription> devices;
    for (int i = 0; i < 3; ++i)
    {
        devices.push_back(TakeDevice(data, size));
    }
    const std::vector<dev::Pen> pens = dev::ChoosePens(devices);
    const std::optional<dev::PenAxis> pressure = dev::OpenedPressureAxis(pens);
    std::vector<dev::PenReadings> readings(pens.size());
    while (size > 0 && !pens.empty())
    {
        const std::size_t which = Take<std::uint8_t>(data, size) % pens.size();
        std::vector<dev::ValuatorValue> values(Take<std::uint8_t>(data, size) % 4);
        for (dev::ValuatorValue& v : values)
        {
            v.number = Take<std::uint8_t>(data, size);
            v.value = Take<double>(data, size);
        }
        dev::TakeValuators(pens[which], values, readings[which]);
        const dev::PenPacket packet = dev::PacketOf(pens[which], readings[which], pressure);
        const bool pressureOut = pressure && packet.pressure > std::uint32_t(pressure->maximum);
        if (pressureOut || packet.azimuth < 0 || packet.azimuth > dev::AzimuthAxis.maximum || packet.altitude < 0 ||
            packet.altitude > dev::AltitudeAxis.maximum)
        {
            std::abort();
        }
    }
    return 0;
}
