/*
 * Loads the tablet driver, opens its context and turns queued packets into a PenTabletState. init
 * comes first, because update does nothing until the driver is loaded. From then on update runs
 * once per frame, opens the context if a device change arrives while it is closed, and takes at
 * most one packet. The loaded and opened flags decide which runtime calls are made.
 */
#include "engine/window/PenTablet.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

enum : uint32
{
    MessageNoDriver = 96,
    MessageNoContext = 97,
    MessageNoPressure = 98,
    MessageNoOrientation = 99,
    MessageReady = 100,
    MessagePressureLevels = 101,
};

} // namespace

PenTablet::PenTablet(std::unique_ptr<platform::devices::PenTabletRuntime> runtime) : m_runtime(std::move(runtime))
{
}

PenTablet::~PenTablet()
{
    if (m_state.opened)
    {
        m_runtime->close();
    }
}

void PenTablet::init(void* window)
{
    // The library is tried once; a later init reuses the outcome in m_state.loaded.
    if (!m_loadTried)
    {
        m_loadTried = true;
        // A null runtime leaves loaded false, and that flag guards the later uses of m_runtime.
        m_state.loaded = m_runtime && m_runtime->load();
    }
    if (!m_state.loaded)
    {
        Logger::WriteMessage(LogLevel::Info, MessageNoDriver, libraryName());
        return;
    }
    openContext(window);
}

void PenTablet::openContext(void* window)
{
    if (!m_runtime->readDefaultContext() || !m_runtime->open(window))
    {
        Logger::WriteMessage(LogLevel::Info, MessageNoContext);
        return;
    }
    platform::devices::PenAxis pressure;
    if (m_runtime->pressureAxis(pressure))
    {
        m_state.pressureSupported = true;
        m_state.pressureMax = pressure.maximum;
    }
    else
    {
        Logger::WriteMessage(LogLevel::Info, MessageNoPressure);
    }
    platform::devices::PenAxis orientation[3];
    if (m_runtime->orientationAxes(orientation))
    {
        m_state.azimuthMax = orientation[0].maximum;
        m_state.altitudeMax = orientation[1].maximum;
    }
    else
    {
        Logger::WriteMessage(LogLevel::Info, MessageNoOrientation);
    }
    if (!m_runtime->setQueueSize(1))
    {
        // The context is open but cannot deliver packets: close it again.
        m_runtime->close();
        // opened is still false here, so update tries again at the next device change.
        return;
    }
    Logger::WriteMessage(LogLevel::Info, MessageReady, libraryName());
    if (m_state.pressureSupported)
    {
        // Levels count from 0, so a maximum of 1023 is logged as 1024.
        Logger::WriteMessage(LogLevel::Info, MessagePressureLevels, m_state.pressureMax + 1);
    }
    // Set last, once the queue works: update reads packets and the destructor closes the context
    // on this flag alone.
    m_state.opened = true;
}

String PenTablet::libraryName() const
{
    return m_runtime ? FromUTF8(m_runtime->libraryName()) : String();
}

void PenTablet::update(void* window, bool deviceChanged)
{
    if (m_state.loaded && m_runtime->takeDeviceChange())
    {
        deviceChanged = true;
    }
    if (deviceChanged && m_state.loaded && !m_state.opened)
    {
        openContext(window);
    }
    if (!m_state.opened)
    {
        return;
    }
    platform::devices::PenPacket packet;
    // Without a packet the readings drop to zero, while the maxima and the support flag stay.
    if (!m_runtime->nextPacket(packet))
    {
        m_state.pressure = 0.0;
        m_state.azimuth = 0;
        m_state.altitude = 0;
        return;
    }
    if (m_state.pressureSupported)
    {
        // A device that reports no pressure range gives no pressure.
        m_state.pressure = m_state.pressureMax > 0 ? double(packet.pressure) / m_state.pressureMax : 0.0;
    }
    m_state.azimuth = packet.azimuth;
    m_state.altitude = packet.altitude;
}

} // namespace sorv
