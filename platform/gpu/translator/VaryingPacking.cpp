/*
 * A single pass tracks the next free register and the components used in the last one, giving one
 * place per varying in input order.
 */
#include "platform/gpu/translator/VaryingPacking.hpp"

namespace sorv::platform::gpu::translator {

std::vector<VaryingPlace> PackLikeTheCompiler(std::span<const DeclaredVarying> declared)
{
    std::vector<VaryingPlace> places;
    // The register being filled, and how much of it is used (4: none open).
    std::uint32_t next = 0;
    std::uint32_t used = 4;
    std::uint32_t interpolation = 0;
    for (const DeclaredVarying& varying : declared)
    {
        const bool fits =
            varying.registers == 1 && used + varying.components <= 4 && varying.interpolation == interpolation;
        if (fits)
        {
            // next is already one past the open register: float2, float2, float3 interpolated
            // alike give {0, 0}, {0, 2}, {1, 0}.
            places.push_back({next - 1, used});
            used += varying.components;
            continue;
        }
        places.push_back({next, 0});
        next += varying.registers;
        // After an array, 4 leaves no room to join.
        used = varying.registers == 1 ? varying.components : 4;
        interpolation = varying.interpolation;
    }
    return places;
}

} // namespace sorv::platform::gpu::translator
