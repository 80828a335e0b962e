#pragma once
// The graphics device every graphics component draws with: in the program
// an OpenGL 4.5 core context from SDL2 on the engine window, through
// platform/gpu (libepoxy). It is created with a fixed order of fallbacks:
// the adapter the settings choose, the default hardware adapter, the
// software (WARP) device, which is a CPU renderer such as llvmpipe.
//
// Threads: the device is made on the UI thread during start-up; afterwards
// it belongs to whichever thread asks for it here (the application
// thread), which takes it over on its first request.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/Device.hpp"

#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

class INIReader;

// "11_0", "10_1", "10_0"; "UNKNOWN" for any other level.
String FeatureLevelToString(platform::gpu::FeatureLevel level);

class D3D11Device
{
public:
    D3D11Device() = default;
    ~D3D11Device();
    D3D11Device(const D3D11Device&) = delete;
    D3D11Device& operator=(const D3D11Device&) = delete;

    // Logs each step and each failure; false when no device can be made.
    [[nodiscard]] bool create(platform::gpu::Backend& backend, const INIReader& settings);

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
