#pragma once
// The fixed set of textures one frame is drawn through (GL textures and
// framebuffer objects, through platform/gpu), their per-frame clear, their
// resizing with the window, and one binding per rendering pass (each
// unbinds the shader resources, sets the pass's targets and sets the
// viewport).

#include "engine/core/Color.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/DepthStencilTexture.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/ShadowTexture.hpp"
#include "engine/graphics/SwapChainTexture.hpp"
#include "platform/gpu/StateDesc.hpp"

#include <initializer_list>
#include <memory>
#include <utility>

namespace sorv {

namespace platform::gpu {
class RenderTargetView;
}

class D3D11RenderTarget
{
public:
    static constexpr ColorF DefaultBackgroundColor{11 / 255.0, 22 / 255.0, 33 / 255.0, 1.0};

    // size is the swap chain's buffer size. False at the first target that
    // cannot be made (the texture component has logged why).
    [[nodiscard]] bool init(const Size& size);
    // After releaseTargets and the swap chain's resize; the ids stay.
    [[nodiscard]] bool resize(const Size& size);
    // Frees the window-sized targets' GPU objects (the ids stay), so that
    // the swap chain can resize its buffers.
    void releaseTargets();

    // The per-frame clear, and its scene-only part.
    void clear();
    void clearScene();

    const Size& getTargetSize() const { return m_targetSize; }
    Size getRenderScaleSize() const;

    const SwapChainTexture& getBackBuffer() const { return m_backBuffer; }
    const RenderTexture& getSceneTarget() const { return m_sceneTarget; }
    const DepthStencilTexture& getSceneDepthStencil() const { return m_sceneDepthStencil; }
    const RenderTexture& getAlbedoTarget() const { return m_albedoTarget; }
    const RenderTexture& getDepthTarget() const { return m_depthTarget; }
    const RenderTexture& getNormalTarget() const { return m_normalTarget; }
    const RenderTexture& getLightAccumulationTarget() const { return m_lightAccumulationTarget; }
    const RenderTexture& getCompositeTarget() const { return m_compositeTarget; }
    const DepthStencilTexture& getDepthStencil3D() const { return m_depthStencil3D; }
    const ShadowTexture& getShadowMap() const { return m_shadowMap; }
    const RenderTexture& getPostEffectTarget() const { return m_postEffectTarget; }
    const ColorF& getBackgroundColor() const { return m_backgroundColor; }
    uint32 getRenderScale() const { return m_renderScale; }
    const platform::gpu::Viewport& getViewport() const { return m_viewport; }

    // Stores {x, y, width, height, 0, 1} and applies it.
    void setViewport(const Vec2& pos, const Vec2& size);
    void applyViewport();
    // {0, 0, render-scale size, 0, 1}, not stored.
    void setRenderScaleViewport();

    // The pass bindings.
    void setSceneTarget();
    void setCustomTarget(const std::shared_ptr<platform::gpu::RenderTargetView>& view, const Size& size);
    void setDeferredTargets();
    void setLightingTarget();
    void setCompositeTarget();
    void setForwardTarget();
    void setShadowTarget();
    void setPostAATarget();
    void setResolveTarget();
    void setBackBufferTarget();
    void setPostEffectSourceTarget();
    void setPostEffectTarget();
    // The back buffer, drawn from the texture, in the region only.
    void setVideoTarget(const Texture& video, const Rect& region);

private:
    using PixelTexture = std::pair<uint32, const Texture*>;

    // Unbinds eight shader resources of each stage, binds up to three
    // targets and the depth-stencil buffer, the pixel textures, and the
    // viewport of `viewportOf`'s size.
    void bind(std::initializer_list<const Texture*> targets, const Texture* depthStencil,
              std::initializer_list<PixelTexture> pixelTextures, const Size& viewportSize);
    void unbindShaderResources();

    SwapChainTexture m_backBuffer;
    RenderTexture m_sceneTarget;
    DepthStencilTexture m_sceneDepthStencil;
    RenderTexture m_albedoTarget;
    RenderTexture m_depthTarget;
    RenderTexture m_normalTarget;
    RenderTexture m_lightAccumulationTarget;
    RenderTexture m_compositeTarget;
    DepthStencilTexture m_depthStencil3D;
    ShadowTexture m_shadowMap;
    RenderTexture m_postEffectTarget;
    platform::gpu::Viewport m_viewport;
    Size m_targetSize;
    ColorF m_backgroundColor = DefaultBackgroundColor;
    uint32 m_renderScale = 100;
    Size m_shadowSize{1024, 1024};
};

// The render-scale size: the target size at 100 percent; otherwise each
// side truncated from side x sqrt(scale / 100) and at least 4.
Size RenderScaleSize(const Size& targetSize, uint32 renderScale);

// The composite target's clear colour: the background's red, green and
// blue, alpha the square root of its luma (0.299, 0.587, 0.114).
ColorF CompositeClearColor(const ColorF& background);

} // namespace sorv
