/*
 * Converts a scene light into the element the vertex shader reads, with one field holding either a
 * direction or a position, and compares such elements byte for byte.
 */
#include "engine/render3d/ForwardLight.hpp"

#include <bit>
#include <cstring>

namespace sorv {

ForwardLight ForwardLight::fromLight(const Light& light)
{
    // Fields not written below, such as a directional light's attenuation, keep this zero, so
    // operator== compares no leftover values.
    ForwardLight result{};
    if (light.type == static_cast<int32>(LightType::Off))
    {
        return result;
    }
    const bool directional = light.type == static_cast<int32>(LightType::Directional);
    const Vec3& place = directional ? light.direction : light.position;
    result.position[0] = static_cast<float>(place.x);
    result.position[1] = static_cast<float>(place.y);
    result.position[2] = static_cast<float>(place.z);
    result.type = directional ? 0u : std::bit_cast<uint32>(1.0f);
    result.diffuseColor[0] = static_cast<float>(light.color.r);
    result.diffuseColor[1] = static_cast<float>(light.color.g);
    result.diffuseColor[2] = static_cast<float>(light.color.b);
    result.diffuseColor[3] = static_cast<float>(light.color.a);
    if (!directional)
    {
        result.attenuation[0] = static_cast<float>(light.attenuation.x);
        result.attenuation[1] = static_cast<float>(light.attenuation.y);
        result.attenuation[2] = static_cast<float>(light.attenuation.z);
    }
    return result;
}

bool operator==(const ForwardLight& a, const ForwardLight& b)
{
    // Bits decide, not float values: 0.0f and -0.0f differ, while NaNs with identical bits match.
    return std::memcmp(&a, &b, sizeof(ForwardLight)) == 0;
}

} // namespace sorv
