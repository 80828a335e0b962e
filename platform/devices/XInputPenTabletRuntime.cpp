#include "platform/devices/XInputPenTabletRuntime.hpp"

#include "platform/devices/PenDevices.hpp"

#include <algorithm>
#include <utility>

namespace sorv::platform::devices {

namespace {

class XInputPenTabletRuntime final : public PenTabletRuntime
{
public:
    explicit XInputPenTabletRuntime(std::unique_ptr<XInputPenSource> source) : m_source(std::move(source)) {}

    bool load() override { return m_source->load() == RuntimeLoad::Loaded; }
    std::string libraryName() const override { return m_source->libraryName(); }

    bool readDefaultContext() override
    {
        if (!m_source->connect())
        {
            return false;
        }
        m_connected = true;
        const std::vector<PenDeviceDescription> devices = m_source->devices();
        m_pens = ChoosePens(devices);
        m_readings.assign(m_pens.size(), PenReadings{});
        m_pressureAxis = OpenedPressureAxis(m_pens);
        return !m_pens.empty();
    }

    bool open(void*) override
    {
        if (m_pens.empty() || !m_source->selectRawMotion())
        {
            return false;
        }
        m_open = true;
        return true;
    }

    bool pressureAxis(PenAxis& axis) override
    {
        if (!m_pressureAxis)
        {
            return false;
        }
        axis = *m_pressureAxis;
        return true;
    }

    bool orientationAxes(PenAxis (&axes)[3]) override
    {
        if (!HasOrientation(m_pens))
        {
            return false;
        }
        axes[0] = AzimuthAxis;
        axes[1] = AltitudeAxis;
        axes[2] = PenAxis{};
        return true;
    }

    // The newest packet is the queue: there is no other to size.
    bool setQueueSize(std::int32_t packets) override { return m_open && packets >= 1; }

    bool nextPacket(PenPacket& packet) override
    {
        pump();
        if (!m_newest)
        {
            return false;
        }
        packet = *m_newest;
        m_newest.reset();
        return true;
    }

    bool takeDeviceChange() override
    {
        pump();
        return std::exchange(m_deviceChanged, false);
    }

    void close() override
    {
        if (m_open)
        {
            m_source->deselectRawMotion();
            m_open = false;
        }
        m_newest.reset();
    }

private:
    void pump()
    {
        if (!m_connected)
        {
            return;
        }
        PenEvents events = m_source->drain();
        m_deviceChanged = m_deviceChanged || events.hierarchyChanged;
        if (!m_open)
        {
            return;
        }
        for (const PenRawEvent& event : events.motion)
        {
            const auto pen =
                std::find_if(m_pens.begin(), m_pens.end(), [&](const Pen& p) { return p.id == event.deviceId; });
            if (pen == m_pens.end())
            {
                continue;
            }
            PenReadings& readings = m_readings[std::size_t(pen - m_pens.begin())];
            TakeValuators(*pen, event.values, readings);
            m_newest = PacketOf(*pen, readings, m_pressureAxis);
        }
    }

    std::unique_ptr<XInputPenSource> m_source;
    bool m_connected = false;
    bool m_open = false;
    bool m_deviceChanged = false;
    std::vector<Pen> m_pens;
    std::vector<PenReadings> m_readings;
    std::optional<PenAxis> m_pressureAxis;
    std::optional<PenPacket> m_newest;
};

} // namespace

std::unique_ptr<PenTabletRuntime> CreateXInputPenTabletRuntime(std::unique_ptr<XInputPenSource> source)
{
    return std::make_unique<XInputPenTabletRuntime>(std::move(source));
}

} // namespace sorv::platform::devices
