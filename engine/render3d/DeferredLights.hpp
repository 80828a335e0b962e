#pragma once
// The deferred lighting pass's light block: directional lights first (so
// that one count splits the shader's two loops), then point lights, each in
// index order; lights of any other type are left out.

#include "engine/core/Color.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/render3d/Light.hpp"

#include <span>

namespace sorv {

struct DeferredLightCounts
{
    uint32 directional = 0;
    uint32 point = 0;
};

// Directional: the normalised direction (0 for a zero one) and the
// linearised colour; point: the position, the linearised colour and the
// attenuation. The directional elements' attenuation stays as it was.
DeferredLightCounts PackDeferredLights(std::span<const Light> lights, ShaderConstants::LightAccumulation& block);

// Three floats of v into place.
void StoreFloat3(float* place, double x, double y, double z);

} // namespace sorv
