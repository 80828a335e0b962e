#pragma once
// The full-screen passes on the graphics layer: one draw of three vertices
// with no vertex buffer, index buffer or input layout; built-in vertex
// shader 1 makes the triangle from the vertex index.

#include "engine/core/Types.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/graphics/ISorvantFullScreenTriangle.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/ShaderConstants.hpp"

#include <functional>

namespace sorv {

class D3D11Device;

class CFullScreenTriangle : public ISorvantFullScreenTriangle
{
public:
    // The post-process mode of drawPostAA: 0 gamma encoding, 1 and others
    // anti-aliasing.
    using PostProcessMode = std::function<int32()>;

    // With the default mode 1.
    CFullScreenTriangle();
    explicit CFullScreenTriangle(PostProcessMode postProcessMode);

    [[nodiscard]] bool init() override;
    void copyToBackBuffer() override;
    void copyToPostEffectSource() override;
    void applyPostEffect() override;
    void resolve() override;
    void drawDeferredLighting() override;
    void drawDeferredComposite() override;
    void drawPostAA() override;
    void copyVideoToBackBuffer(const PresentedVideo& video) override;

private:
    // Blend, rasterizer and depth-stencil states of every pass.
    static void setCommonStates();
    // Pixel samplers 0 and 1.
    static void setPixelSamplers(bool linear);
    // The built-in pixel shader for the scene's sample count (1, 2 or 4):
    // first + 0, 1 or 2; another count leaves the bound shader.
    static void setPixelShaderBySampleCount(uint32 first);
    // Unbinds the vertex input, draws and counts the draw.
    void draw();
    // Clears the bound back buffer when that stores what the copy would.
    bool clearBackBufferInPlaceOfCopy();

    D3D11Device* m_device = nullptr;
    PostProcessMode m_postProcessMode;
    InputLayout m_noInputLayout;
    // The video frame last drawn, and its serial.
    DynamicTexture m_video;
    uint64 m_videoSerial = 0;
    ConstantBufferBase m_screenInfoBuffer;
    alignas(16) ShaderConstants::ScreenInfo m_screenInfo{};
};

} // namespace sorv
