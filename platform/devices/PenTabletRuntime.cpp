#include "platform/devices/PenTabletRuntime.hpp"

namespace sorv::platform::devices {

namespace {

// No tablet driver interface exists on this platform.
class AbsentPenTabletRuntime final : public PenTabletRuntime
{
public:
    bool load() override { return false; }
    bool readDefaultContext() override { return false; }
    bool open(void*) override { return false; }
    bool pressureAxis(PenAxis&) override { return false; }
    bool orientationAxes(PenAxis (&)[3]) override { return false; }
    bool setQueueSize(std::int32_t) override { return false; }
    bool nextPacket(PenPacket&) override { return false; }
    void close() override {}
};

} // namespace

std::unique_ptr<PenTabletRuntime> CreatePenTabletRuntime()
{
    return std::make_unique<AbsentPenTabletRuntime>();
}

} // namespace sorv::platform::devices
