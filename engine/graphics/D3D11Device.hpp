#pragma once
// The graphics device every graphics component draws with: in the program
// an OpenGL 4.5 core context from SDL2 on the engine window, through
// platform/gpu (libepoxy). It is created with a fixed order of fallbacks:
// the adapter the settings choose, the default hardware adapter, the
// software (WARP) device, which is a CPU renderer such as llvmpipe. The GL
// driver is chosen once per process, so a process whose hardware device
// failed reaches the CPU renderer by starting again (SoftwareDeviceRestart).
//
// Threads: the device is made on the UI thread during start-up; afterwards
// it belongs to whichever thread asks for it here (the application
// thread), which takes it over on its first request.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/Device.hpp"

#include "engine/core/String.hpp"

#include <functional>
#include <memory>
#include <string>

namespace sorv {

class INIReader;

// "11_0", "10_1", "10_0"; "UNKNOWN" for any other level.
String FeatureLevelToString(platform::gpu::FeatureLevel level);

// The way from a failed hardware device to the software one, handed in by
// the hub that made the process.
struct SoftwareDeviceRestart
{
    // This start is the new one: the hardware device failed in the start
    // before, so only the software device is tried.
    bool hardwareFailedBefore = false;
    // Starts the program again with the CPU renderer chosen before its
    // window; returns only when it could not, with the reason. Empty when
    // there is no new start to make (the process runs on the CPU renderer
    // already, or a test holds the process).
    std::function<std::string()> restart;
};

class D3D11Device
{
public:
    D3D11Device() = default;
    ~D3D11Device();
    D3D11Device(const D3D11Device&) = delete;
    D3D11Device& operator=(const D3D11Device&) = delete;

    // Logs each step and each failure; false when no device can be made.
    // When neither the hardware nor the software device can be made on the
    // driver the process loaded, the program starts again through
    // softwareRestart, if it can.
    [[nodiscard]] bool create(platform::gpu::Backend& backend, const INIReader& settings,
                              const SoftwareDeviceRestart& softwareRestart = {});

    // The device and its immediate context, current on the calling thread;
    // null before a creation succeeded.
    platform::gpu::Device* getDevice();
    platform::gpu::DeviceContext* getContext();
    const std::shared_ptr<platform::gpu::Device>& sharedDevice();

    bool isMultisampleAllowed() const { return m_multisampleAllowed; }
    platform::gpu::FeatureLevel getFeatureLevel() const { return m_featureLevel; }

    // Hands the device back so that another thread can take it.
    void releaseFromThisThread();

private:
    [[nodiscard]] bool tryCreate(platform::gpu::Backend& backend,
                                 const std::shared_ptr<platform::gpu::Adapter>& adapter,
                                 platform::gpu::DriverType driverType);
    void takeForThisThread();

    std::shared_ptr<platform::gpu::Device> m_device;
    platform::gpu::FeatureLevel m_featureLevel{};
    bool m_multisampleAllowed = false;
};

} // namespace sorv
