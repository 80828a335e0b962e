#pragma once
// ForwardLight: a light as the forward renderer's vertex shader reads it,
// one element of g_lights (the shader's layout).

#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/Light.hpp"

namespace sorv {

struct ForwardLight : ShaderConstants::ForwardLight
{
    // Off: all zero. Directional: its direction (not normalised) with the
    // type word 0. Any other type: its position, the bits of 1.0f for the
    // type and (attenuation, 0). The colour goes as it is, not linearised.
    static ForwardLight fromLight(const Light& light);

    friend bool operator==(const ForwardLight& a, const ForwardLight& b);
};
static_assert(sizeof(ForwardLight) == 48);

} // namespace sorv
