#pragma once
// The constant buffers of the built-in shaders as the CPU fills them. Each
// is laid out as the shader's uniform block under std140 (the shaders in
// resources/engine/shaders/ declare the same members in the same order);
// matrices are four rows of a row-vector transform (p x M).

#include "engine/core/Types.hpp"

#include <cstddef>

namespace sorv::ShaderConstants {

using Float4 = float[4];
using Matrix = float[4][4];

// vscbSprite, vertex shader 0: the axes in .xy, the offset in [0].zw and
// the clip z, w in [1].zw.
struct Sprite
{
    float transform[2][4];
};
static_assert(sizeof(Sprite) == 32);

// cbScreenInfo, pixel shaders 24-26: (1 / width, 1 / height, 0, 0).
struct ScreenInfo
{
    Float4 screenSizeInv;
};
static_assert(sizeof(ScreenInfo) == 16);

// vscbMesh0 of vertex shaders 2 (G-buffer) and 3 (shadow map).
struct MeshViewProjection
{
    Matrix viewProjectionMatrix;
};
static_assert(sizeof(MeshViewProjection) == 64);

// pscbMesh0 of pixel shaders 11 and 12: (eye, 0).
struct GBufferCamera
{
    Float4 cameraPosition;
};
static_assert(sizeof(GBufferCamera) == 16);

// vscbLightAccumulation, vertex shader 4.
struct LightAccumulationView
{
    Matrix viewMatrix;
    float tanHalfFOV;
    float viewAspect;
    float padding[2];
};
static_assert(offsetof(LightAccumulationView, tanHalfFOV) == 64);
static_assert(offsetof(LightAccumulationView, viewAspect) == 68);
static_assert(sizeof(LightAccumulationView) == 80);

// One element of g_lights in pscbLightAccumulation.
struct DeferredLight
{
    Float4 position;
    Float4 diffuseColor;
    Float4 attenuation;
};
static_assert(sizeof(DeferredLight) == 48);

// pscbLightAccumulation, pixel shaders 14-18.
struct LightAccumulation
{
    static constexpr uint32 MaxLights = 128;

    DeferredLight lights[MaxLights];
    Float4 ambientColor;
    float cameraPosition[3];
    uint32 numberOfDirectionalLights;
    uint32 numberOfLights;
    float unused[3];
    Float4 fogParam;
    uint32 hasShadowLight;
    float shadowLightNormal[3];
    Matrix lightViewProjectionMatrix;
    float shadowTextureUVDelta[2];
    float padding[2];
};
static_assert(offsetof(LightAccumulation, ambientColor) == 6144);
static_assert(offsetof(LightAccumulation, cameraPosition) == 6160);
static_assert(offsetof(LightAccumulation, numberOfDirectionalLights) == 6172);
static_assert(offsetof(LightAccumulation, numberOfLights) == 6176);
static_assert(offsetof(LightAccumulation, unused) == 6180);
static_assert(offsetof(LightAccumulation, fogParam) == 6192);
static_assert(offsetof(LightAccumulation, hasShadowLight) == 6208);
static_assert(offsetof(LightAccumulation, shadowLightNormal) == 6212);
static_assert(offsetof(LightAccumulation, lightViewProjectionMatrix) == 6224);
static_assert(offsetof(LightAccumulation, shadowTextureUVDelta) == 6288);
static_assert(sizeof(LightAccumulation) == 6304);

// pscbFinalize, pixel shader 19.
struct Finalize
{
    Float4 fogColor;
};
static_assert(sizeof(Finalize) == 16);

// One element of g_lights in the forward vscbMesh0: type 0 for a
// directional light (position is then its direction), nonzero for a point
// light.
struct ForwardLight
{
    float position[3];
    uint32 type;
    Float4 diffuseColor;
    Float4 attenuation;
};
static_assert(offsetof(ForwardLight, type) == 12);
static_assert(offsetof(ForwardLight, diffuseColor) == 16);
static_assert(offsetof(ForwardLight, attenuation) == 32);
static_assert(sizeof(ForwardLight) == 48);

// vscbMesh0 of vertex shaders 5-7.
struct ForwardView
{
    static constexpr uint32 MaxLights = 4;

    Matrix viewProjectionMatrix;
    Float4 ambientColor;
    ForwardLight lights[MaxLights];
};
static_assert(offsetof(ForwardView, ambientColor) == 64);
static_assert(offsetof(ForwardView, lights) == 80);
static_assert(sizeof(ForwardView) == 272);

// pscbMesh0 of pixel shaders 20 and 21.
struct ForwardFog
{
    float cameraPosition[3];
    int32 fogType;
    Float4 fogParam;
    Float4 fogColor;
};
static_assert(offsetof(ForwardFog, fogType) == 12);
static_assert(offsetof(ForwardFog, fogParam) == 16);
static_assert(offsetof(ForwardFog, fogColor) == 32);
static_assert(sizeof(ForwardFog) == 48);

} // namespace sorv::ShaderConstants
