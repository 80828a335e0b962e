/*
 * Fits the shared command list to one of two passes. The pass given at construction picks the
 * table of command words and the first depth state, while blending starts as NoBlend for both.
 * After that the passes differ in nothing here: reset() runs the same steps for either.
 */
#include "engine/render3d/Renderer3DCommandList.hpp"

namespace sorv {

namespace {

constexpr int32 Renderer3DWord(Renderer3DKind kind)
{
    return static_cast<int32>(kind);
}

// The values fill Command3DVocabulary by position, so their order must follow its fields. The 1
// and 2 after the kinds are the custom and unset vertex modes, equal in both passes; the pixel
// modes differ and come in as parameters.
constexpr Command3DVocabulary Renderer3DKinds(int32 customPixelMode, int32 unsetPixelMode)
{
    return {Renderer3DWord(Renderer3DKind::Start),
            Renderer3DWord(Renderer3DKind::UploadInstances),
            Renderer3DWord(Renderer3DKind::Camera),
            Renderer3DWord(Renderer3DKind::BindMesh),
            Renderer3DWord(Renderer3DKind::Draw),
            Renderer3DWord(Renderer3DKind::Blend),
            Renderer3DWord(Renderer3DKind::Rasterizer),
            Renderer3DWord(Renderer3DKind::DepthStencil),
            Renderer3DWord(Renderer3DKind::StencilReference),
            Renderer3DWord(Renderer3DKind::Scissor),
            Renderer3DWord(Renderer3DKind::VertexSampler),
            Renderer3DWord(Renderer3DKind::PixelSampler),
            Renderer3DWord(Renderer3DKind::VertexTexture),
            Renderer3DWord(Renderer3DKind::PixelTexture),
            Renderer3DWord(Renderer3DKind::VertexMode),
            Renderer3DWord(Renderer3DKind::PixelMode),
            Renderer3DWord(Renderer3DKind::CustomVertexShader),
            Renderer3DWord(Renderer3DKind::CustomPixelShader),
            Renderer3DWord(Renderer3DKind::Constants),
            1,
            2,
            customPixelMode,
            unsetPixelMode};
}

// Two built-in pixel modes take 0 and 1 here, which moves custom to 2 and unset to 3; the shadow
// pass has one built-in mode, so its numbers are one lower.
constexpr Command3DVocabulary DeferredKinds = Renderer3DKinds(2, 3);
constexpr Command3DVocabulary ShadowKinds = Renderer3DKinds(1, 2);

// Test and write with LESS_EQUAL (4), the stencil off.
constexpr DepthStencilState ShadowDepth{0x00040101, StencilState(StencilPreset::Off)};

} // namespace

Renderer3DCommandList::Renderer3DCommandList(Renderer3DPass pass)
    : Command3DList(pass == Renderer3DPass::Shadow ? ShadowKinds : DeferredKinds, BlendState::NoBlend,
                    pass == Renderer3DPass::Shadow ? ShadowDepth : DepthStencilState::Preset(1))
{
}

void Renderer3DCommandList::reset()
{
    restartWithTopCamera();
    recordStates();
    recordSamplers();
    recordEmptyTextures();
    recordUnsetShaders();
    recordNullMesh();
    // Constants are dropped where the states above are recorded again.
    dropConstants();
    recordInstanceUpload();
}

} // namespace sorv
