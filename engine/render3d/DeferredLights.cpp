/*
 * Packs scene lights into the constant block of the lighting pass. Two passes over the same span
 * share one write index, so directional lights fill the front of the block and point lights follow
 * without a gap. Elements past the last packed one keep what they held.
 */
#include "engine/render3d/DeferredLights.hpp"

#include "engine/render3d/Vector3.hpp"

namespace sorv {

namespace {

void StoreFloat4(float* place, double x, double y, double z, double w)
{
    place[0] = static_cast<float>(x);
    place[1] = static_cast<float>(y);
    place[2] = static_cast<float>(z);
    place[3] = static_cast<float>(w);
}

// The fourth float is written as 0, so the colour's alpha does not reach the block.
void StoreColor(float* place, const ColorF& color)
{
    const ColorF linear = color.linearised();
    StoreFloat4(place, linear.r, linear.g, linear.b, 0.0);
}

} // namespace

void StoreFloat3(float* place, double x, double y, double z)
{
    place[0] = static_cast<float>(x);
    place[1] = static_cast<float>(y);
    place[2] = static_cast<float>(z);
}

DeferredLightCounts PackDeferredLights(std::span<const Light> lights, ShaderConstants::LightAccumulation& block)
{
    DeferredLightCounts counts;
    // For the input point, directional, point, the directional light takes element 0 and the
    // points take 1 and 2; the counts come back as 1 and 2.
    uint32 element = 0;
    for (const Light& light : lights)
    {
        // The bound is tested before the write. Point lights are packed last, so they are the
        // first to be dropped when the block fills.
        if (light.type != static_cast<int32>(LightType::Directional) ||
            element >= ShaderConstants::LightAccumulation::MaxLights)
        {
            continue;
        }
        ShaderConstants::DeferredLight& packed = block.lights[element++];
        const Vec3 direction = Vector3::Normalised(light.direction);
        StoreFloat4(packed.position, direction.x, direction.y, direction.z, 0.0);
        StoreColor(packed.diffuseColor, light.color);
        ++counts.directional;
    }
    for (const Light& light : lights)
    {
        if (light.type != static_cast<int32>(LightType::Point) ||
            element >= ShaderConstants::LightAccumulation::MaxLights)
        {
            continue;
        }
        ShaderConstants::DeferredLight& packed = block.lights[element++];
        StoreFloat4(packed.position, light.position.x, light.position.y, light.position.z, 0.0);
        StoreColor(packed.diffuseColor, light.color);
        StoreFloat4(packed.attenuation, light.attenuation.x, light.attenuation.y, light.attenuation.z, 0.0);
        ++counts.point;
    }
    return counts;
}

} // namespace sorv
