#pragma once
// Renderer2DCommand: one entry of the 2D renderer's per-frame command list,
// six payload words and a kind. Kinds keep their numbers so that recorded
// lists read the same in every tool.

#include "engine/core/Types.hpp"

#include <array>
#include <bit>

namespace sorv {

enum class Renderer2DCommandKind : uint32
{
    UploadBatch = 1,
    Draw = 2,
    // Quads of a custom vertex shader: the prebuilt quad indices, no vertex data.
    DrawQuads = 3,
    SetTransform = 4,
    SetDepth = 5,
    SetBlend = 6,
    SetRasterizer = 7,
    SetDepthStencil = 8,
    SetStencilRef = 9,
    SetScissor = 10,
    SetVSSampler = 11,
    SetPSSampler = 12,
    SetVSTexture = 13,
    SetPSTexture = 14,
    SetTarget = 15,
    SetBuiltinVS = 16,
    SetPixelMode = 17,
    SetCustomVS = 18,
    SetCustomPS = 19,
    // Stage, slot, offset and count in float4 of the list's constant data.
    SetConstants = 20,
};

enum class Renderer2DVertexMode : uint32
{
    Sprite = 0,
    Custom = 1,
    Unset = 2,
};

enum class Renderer2DPixelMode : uint32
{
    Colour = 0,
    Texture = 1,
    // A texture of format A8_Unorm: its alpha times the vertex colour.
    AlphaTexture = 2,
    Custom = 3,
    Unset = 4,
};

struct Renderer2DCommand
{
    std::array<uint32, 6> payload{};
    Renderer2DCommandKind kind = Renderer2DCommandKind::UploadBatch;

    float floatAt(std::size_t word) const { return std::bit_cast<float>(payload[word]); }
    int32 intAt(std::size_t word) const { return static_cast<int32>(payload[word]); }

    friend bool operator==(const Renderer2DCommand&, const Renderer2DCommand&) = default;
};

} // namespace sorv
