#pragma once
// A pen tablet's driver interface, which has no driver under it here
// (CreatePenTabletRuntime): a context opened on the window, axes asked for
// their ranges, and a packet queue read once per frame.

#include <cstdint>
#include <memory>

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
};

// The pen tablet driver of this platform. There is none here: its load
// always fails, so the tablet takes its "not available" path.
[[nodiscard]] std::unique_ptr<PenTabletRuntime> CreatePenTabletRuntime();

} // namespace sorv::platform::devices
