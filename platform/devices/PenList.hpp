#pragma once
// The pens an open context reads, each with its last readings, chosen again
// whenever the device hierarchy changes: a pen that stays keeps its
// readings, a device that went takes its readings with it, so an id the
// server gives to a new device is read as what that device is.

#include "platform/devices/PenDevices.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sorv::platform::devices {

class PenList
{
public:
    // The pens among the devices; one whose id was chosen before keeps its
    // readings.
    void choose(std::span<const PenDeviceDescription> devices);
    // Forgets the pens of these devices and their readings.
    void drop(std::span<const std::int32_t> ids);
    // The packet of the device's event when it is one of the pens (its
    // readings updated first), nothing otherwise.
    std::optional<PenPacket> take(std::int32_t deviceId, std::span<const ValuatorValue> values,
                                  const std::optional<PenAxis>& pressureAxis);

    const std::vector<Pen>& pens() const { return m_pens; }

private:
    std::optional<std::size_t> indexOf(std::int32_t id) const;

    std::vector<Pen> m_pens;
    // One for each pen, in the same order.
    std::vector<PenReadings> m_readings;
};

} // namespace sorv::platform::devices
