#pragma once
// A pen tablet's driver interface: a context opened on the window, axes
// asked for their ranges, and a packet queue read once per frame. Here it
// runs on the X server's input extension (XInputPenTabletRuntime.hpp).

#include <cstdint>
#include <memory>
#include <string>

namespace sorv::platform::devices {

struct PenAxis
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

struct PenPacket
{
    std::uint32_t pressure = 0;
    std::int32_t azimuth = 0;
    std::int32_t altitude = 0;
    std::int32_t twist = 0;
};

class PenTabletRuntime
{
public:
    virtual ~PenTabletRuntime() = default;
    // Loads the driver's library; false when there is none.
    [[nodiscard]] virtual bool load() = 0;
    // The driver library's soname, for the log.
    virtual std::string libraryName() const = 0;
    // Reads the system's default context; false when the driver has none.
    [[nodiscard]] virtual bool readDefaultContext() = 0;
    // Opens the context on the window, asking for pressure and orientation.
    [[nodiscard]] virtual bool open(void* window) = 0;
    [[nodiscard]] virtual bool pressureAxis(PenAxis& axis) = 0;
    // Azimuth, altitude and twist.
    [[nodiscard]] virtual bool orientationAxes(PenAxis (&axes)[3]) = 0;
    virtual bool setQueueSize(std::int32_t packets) = 0;
    // False when the queue is empty.
    [[nodiscard]] virtual bool nextPacket(PenPacket& packet) = 0;
    virtual void close() = 0;
    // Whether a device came, went or changed since the last call; the
    // driver sees what the window's events do not say.
    [[nodiscard]] virtual bool takeDeviceChange() = 0;
};

// The pen tablet driver of this platform: XInput 2 on its own connection to
// the X server, the extension's library opened by soname.
[[nodiscard]] std::unique_ptr<PenTabletRuntime> CreatePenTabletRuntime(std::string soname = "libXi.so.6");

} // namespace sorv::platform::devices
