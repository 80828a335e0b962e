#pragma once
// The shader stage a sampler, texture or constant operation of the 3D
// renderers is about.

#include "engine/core/Types.hpp"

namespace sorv {

enum class ShaderStage : uint32
{
    Vertex = 0,
    Pixel = 1,
};

} // namespace sorv
