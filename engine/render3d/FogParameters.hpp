#pragma once
// FogParameters: the fog of the 3D renderers; the shaders give each type's
// parameters their meaning.

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"

#include <array>

namespace sorv {

enum class FogType : int32
{
    None = 0,
    Linear = 1,
    Exponential = 2,
    ExponentialSquared = 3,
    Height = 4,
};

struct FogParameters
{
    ColorF color{0.0, 0.0, 0.0, 1.0};
    std::array<double, 4> params{};
    int32 type = static_cast<int32>(FogType::None);

    friend constexpr bool operator==(const FogParameters&, const FogParameters&) = default;
};

} // namespace sorv
