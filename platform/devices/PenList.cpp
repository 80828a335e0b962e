/*
 * Keeps the chosen pens and their last readings in two vectors that share one index, so choosing
 * and dropping change both together. An event is taken in by finding its pen, updating that pen's
 * readings and making a packet of them.
 */
#include "platform/devices/PenList.hpp"

#include <algorithm>

namespace sorv::platform::devices {

void PenList::choose(std::span<const PenDeviceDescription> devices)
{
    std::vector<Pen> pens = ChoosePens(devices);
    std::vector<PenReadings> readings(pens.size());
    // indexOf searches the old m_pens here, so the members may be replaced only after this loop.
    for (std::size_t i = 0; i < pens.size(); ++i)
    {
        if (const std::optional<std::size_t> kept = indexOf(pens[i].id))
        {
            readings[i] = m_readings[*kept];
        }
    }
    m_pens = std::move(pens);
    m_readings = std::move(readings);
}

void PenList::drop(std::span<const std::int32_t> ids)
{
    for (const std::int32_t id : ids)
    {
        // Looked up afresh for each id, since an erase shifts the pens behind it; an id that is no
        // pen is skipped.
        if (const std::optional<std::size_t> index = indexOf(id))
        {
            m_pens.erase(m_pens.begin() + std::ptrdiff_t(*index));
            m_readings.erase(m_readings.begin() + std::ptrdiff_t(*index));
        }
    }
}

std::optional<PenPacket> PenList::take(std::int32_t deviceId, std::span<const ValuatorValue> values,
                                       const std::optional<PenAxis>& pressureAxis)
{
    const std::optional<std::size_t> index = indexOf(deviceId);
    if (!index)
    {
        return std::nullopt;
    }
    TakeValuators(m_pens[*index], values, m_readings[*index]);
    return PacketOf(m_pens[*index], m_readings[*index], pressureAxis);
}

std::optional<std::size_t> PenList::indexOf(std::int32_t id) const
{
    const auto pen = std::find_if(m_pens.begin(), m_pens.end(), [&](const Pen& p) { return p.id == id; });
    if (pen == m_pens.end())
    {
        return std::nullopt;
    }
    return std::size_t(pen - m_pens.begin());
}

} // namespace sorv::platform::devices
