#pragma once
// The light a renderer answers for a slot it does not have: all zero, off.

#include "engine/render3d/Light.hpp"

namespace sorv {

inline constexpr Light OffLight{ColorF(0.0, 0.0, 0.0, 0.0), Vec3(), Vec3(), Vec3(), static_cast<int32>(LightType::Off)};

} // namespace sorv
