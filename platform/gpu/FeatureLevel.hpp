#pragma once
// Feature levels, driver types and device creation flags.

#include <cstdint>

namespace sorv::platform::gpu {

enum class FeatureLevel : std::uint32_t
{
    Level_10_0 = 0xA000,
    Level_10_1 = 0xA100,
    Level_11_0 = 0xB000,
};

enum class DriverType : std::uint32_t
{
    Unknown = 0, // the adapter given decides
    Hardware = 1,
    Reference = 2,
    Null = 3,
    Software = 4,
    Warp = 5, // the fast software renderer
};

namespace CreateDeviceFlag {
inline constexpr std::uint32_t SingleThreaded = 0x1;
inline constexpr std::uint32_t Debug = 0x2;
inline constexpr std::uint32_t PreventInternalThreadingOptimizations = 0x8;
} // namespace CreateDeviceFlag

} // namespace sorv::platform::gpu
