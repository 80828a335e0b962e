#pragma once
// The bits of an asset's registration.

#include "engine/core/Types.hpp"

namespace sorv::AssetFlags {

// The asset's update reloads it when its watched file is modified.
inline constexpr uint32 ReloadOnChange = 1;
// The asset is loaded while it is registered.
inline constexpr uint32 PreloadOnRegister = 2;

} // namespace sorv::AssetFlags
