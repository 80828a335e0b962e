#pragma once
// A graphics back end: what the system's graphics libraries give the
// engine. Its two libraries are loaded at run time (either may be missing
// or lack its entry point); the factory library lists adapters, the device
// library makes devices.

#include "platform/gpu/Adapter.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/FeatureLevel.hpp"
#include "platform/gpu/Result.hpp"

#include <memory>
#include <span>
#include <string>

namespace sorv::platform::gpu {

enum class LoadStatus
{
    Loaded,
    LibraryMissing,
    EntryPointMissing,
};

class Backend
{
public:
    virtual ~Backend() = default;

    virtual LoadStatus loadDeviceLibrary() = 0;
    virtual LoadStatus loadFactoryLibrary() = 0;

    [[nodiscard]] virtual Created<Factory> createFactory() = 0;
    // adapter null: the default adapter of the driver type. With an adapter
    // the driver type is DriverType::Unknown. The device gets the first of
    // the feature levels it supports.
    [[nodiscard]] virtual Created<Device> createDevice(const std::shared_ptr<Adapter>& adapter, DriverType driverType,
                                                       std::uint32_t flags,
                                                       std::span<const FeatureLevel> featureLevels) = 0;
    // Why the last createDevice made no device, for the log; empty after
    // one that made it.
    [[nodiscard]] virtual std::string deviceFailure() const = 0;
};

} // namespace sorv::platform::gpu
