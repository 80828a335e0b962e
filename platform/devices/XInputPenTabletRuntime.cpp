/*
 * Turns the event stream of an XInputPenSource into a reader that hands out one packet at a time.
 * readDefaultContext connects, chooses the pens and fixes the pressure axis, and has to succeed
 * before open can. nextPacket and takeDeviceChange both drain the source through pump, which
 * leaves its findings in m_newest and m_deviceChanged, so a drain made for one still serves the
 * other.
 */
#include "platform/devices/XInputPenTabletRuntime.hpp"

#include "platform/devices/PenDevices.hpp"
#include "platform/devices/PenList.hpp"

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
        // A fresh list, so nothing of an earlier read carries over into this choice.
        m_pens = PenList{};
        m_pens.choose(m_source->devices());
        // follow leaves this axis alone, so a caller that has read pressureAxis keeps a valid
        // range when the pens change.
        m_pressureAxis = OpenedPressureAxis(m_pens.pens());
        return !m_pens.pens().empty();
    }

    bool open(void*) override
    {
        // Without a pen the source is not asked for raw motion at all.
        if (m_pens.pens().empty() || !m_source->selectRawMotion())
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
        if (!HasOrientation(m_pens.pens()))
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
        // Several changes between two calls are reported as one.
        return std::exchange(m_deviceChanged, false);
    }

    void close() override
    {
        // A second close does not deselect again. m_connected stays set, so device changes are
        // still noticed after closing.
        if (m_open)
        {
            m_source->deselectRawMotion();
            m_open = false;
        }
        // An unread packet must not come out of the next context opened.
        m_newest.reset();
    }

private:
    void pump()
    {
        if (!m_connected)
        {
            return;
        }
        for (const PenEvent& event : m_source->drain())
        {
            if (const auto* change = std::get_if<PenHierarchyChange>(&event))
            {
                m_deviceChanged = true;
                // Handled at its place in the batch, so motion later in the same drain is matched
                // against the new pens.
                if (m_open)
                {
                    follow(*change);
                }
            }
            else if (m_open)
            {
                const auto& motion = std::get<PenRawEvent>(event);
                if (std::optional<PenPacket> packet = m_pens.take(motion.deviceId, motion.values, m_pressureAxis))
                {
                    // Replaces a packet not yet read: of three in one drain, the third is left.
                    m_newest = packet;
                }
            }
        }
    }

    // The open context follows the hierarchy: the pens are chosen again,
    // their pressure rescaled to the range it opened with. A device that
    // went is dropped before the devices are read, so a device given its id
    // since starts afresh.
    void follow(const PenHierarchyChange& change)
    {
        m_pens.drop(change.gone);
        m_pens.choose(m_source->devices());
    }

    std::unique_ptr<XInputPenSource> m_source;
    bool m_connected = false;
    bool m_open = false;
    bool m_deviceChanged = false;
    PenList m_pens;
    std::optional<PenAxis> m_pressureAxis;
    std::optional<PenPacket> m_newest;
};

} // namespace

std::unique_ptr<PenTabletRuntime> CreateXInputPenTabletRuntime(std::unique_ptr<XInputPenSource> source)
{
    return std::make_unique<XInputPenTabletRuntime>(std::move(source));
}

} // namespace sorv::platform::devices
