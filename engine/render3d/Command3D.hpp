#pragma once
// Command3D: one entry of a 3D renderer's command list: four payload words,
// read per kind, and the kind. Two vocabularies name the kinds: one for the
// deferred and shadow renderers' lists, one for the forward renderer's.

#include "engine/core/Types.hpp"

#include <array>

namespace sorv {

struct Command3D
{
    std::array<uint32, 4> payload{};
    int32 kind = 0;

    friend constexpr bool operator==(const Command3D&, const Command3D&) = default;
};

// The kinds of Renderer3DCommandList.
enum class Renderer3DKind : int32
{
    Start = 0,
    UploadInstances = 1,
    // The index in the camera stack.
    Camera = 2,
    BindMesh = 3,
    // Start index, index count, instance count.
    Draw = 4,
    Blend = 5,
    Rasterizer = 6,
    DepthStencil = 7,
    StencilReference = 8,
    Scissor = 9,
    // The key's two words, the slot.
    VertexSampler = 10,
    PixelSampler = 11,
    // The texture id, the slot.
    VertexTexture = 12,
    PixelTexture = 13,
    VertexMode = 14,
    PixelMode = 15,
    CustomVertexShader = 16,
    CustomPixelShader = 17,
    // Stage, slot, first Float4 of the list's constants, count.
    Constants = 18,
};

// The kinds of ForwardCommandList; payloads as above where the names meet.
enum class ForwardKind : int32
{
    Start = 0,
    UploadInstances = 1,
    UploadLines = 2,
    Camera = 3,
    // The linear colour's four floats.
    Ambient = 4,
    // The slot 0-3, the index in the list's lights.
    Light = 5,
    // The index in the list's fogs.
    Fog = 6,
    // 1 meshes, 2 lines.
    PrimitiveMode = 7,
    BindMesh = 8,
    Draw = 9,
    // The index count.
    Lines = 10,
    Blend = 11,
    Rasterizer = 12,
    DepthStencil = 13,
    StencilReference = 14,
    Scissor = 15,
    VertexSampler = 16,
    PixelSampler = 17,
    VertexTexture = 18,
    PixelTexture = 19,
    VertexMode = 20,
    PixelMode = 21,
    CustomVertexShader = 22,
    CustomPixelShader = 23,
    Constants = 24,
    // x, y, width, height.
    Viewport = 25,
};

} // namespace sorv
