#pragma once
// What a renderer's name strings tell about its adapter.

#include "platform/gpu/FeatureLevel.hpp"

#include <cstdint>
#include <string_view>

namespace sorv::platform::gpu {

namespace VendorId {
inline constexpr std::uint32_t Nvidia = 0x10DE;
inline constexpr std::uint32_t Amd = 0x1002;
inline constexpr std::uint32_t Intel = 0x8086;
} // namespace VendorId

// The PCI vendor id a driver's vendor and renderer strings name, or 0.
std::uint32_t VendorIdFromName(std::string_view vendor, std::string_view renderer);

// True for the CPU renderers (they stand for the software device).
bool IsSoftwareRenderer(std::string_view renderer);

// Whether a device of the driver type may run on the renderer: a WARP
// device on a CPU renderer only, a hardware one never on it (a GPU is never
// handed out as the software device, nor the reverse). With an adapter
// (Unknown) the adapter decides.
bool DriverTypeServedBy(DriverType type, bool softwareRenderer);

} // namespace sorv::platform::gpu
