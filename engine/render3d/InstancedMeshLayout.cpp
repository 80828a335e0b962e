/*
 * Builds the element list that joins a mesh's vertices with its per-instance matrix and colour.
 */
#include "engine/render3d/InstancedMeshLayout.hpp"

namespace sorv {

Array<InputElementDesc> InstancedMeshElements()
{
    using platform::gpu::Format;
    using platform::gpu::InputClassification;
    constexpr auto Vertex = InputClassification::PerVertex;
    constexpr auto Instance = InputClassification::PerInstance;
    // The offsets fix the strides: 12 + 12 + 8 gives a 32-byte vertex, four rows of 16 a 64-byte
    // matrix. Instance elements step once for each instance.
    return {
        {"POSITION", 0, Format::R32G32B32_Float, 0, 0, Vertex, 0},
        {"NORMAL", 0, Format::R32G32B32_Float, 0, 12, Vertex, 0},
        {"TEXCOORD", 0, Format::R32G32_Float, 0, 24, Vertex, 0},
        {"MATRIX", 0, Format::R32G32B32A32_Float, 1, 0, Instance, 1},
        {"MATRIX", 1, Format::R32G32B32A32_Float, 1, 16, Instance, 1},
        {"MATRIX", 2, Format::R32G32B32A32_Float, 1, 32, Instance, 1},
        {"MATRIX", 3, Format::R32G32B32A32_Float, 1, 48, Instance, 1},
        {"COLOR", 0, Format::R32G32B32A32_Float, 2, 0, Instance, 1},
    };
}

} // namespace sorv
