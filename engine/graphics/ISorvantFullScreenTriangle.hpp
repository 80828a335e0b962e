#pragma once
// The full-screen pass: one triangle over the whole target, with fixed
// states, for every pass that turns one render target into another. Each
// pass binds its targets through the render-target set first. Application
// thread only, apart from init.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/media/PresentedVideo.hpp"

namespace sorv {

class ISorvantFullScreenTriangle : public ISorvantComponent
{
public:
    // After the shaders and input layouts; true when there is a context.
    [[nodiscard]] virtual bool init() = 0;
    // The scene target to the back buffer.
    virtual void copyToBackBuffer() = 0;
    // The scene target into the post-effect target.
    virtual void copyToPostEffectSource() = 0;
    // The post-effect target through the post effect's shader to the back buffer.
    virtual void applyPostEffect() = 0;
    // The scene target into the composite target.
    virtual void resolve() = 0;
    // The deferred lighting pass; the caller has set the shaders.
    virtual void drawDeferredLighting() = 0;
    // The deferred composition pass; the caller has set the pixel shader.
    virtual void drawDeferredComposite() = 0;
    // The pass after 3D drawing: the composite target into the scene target.
    virtual void drawPostAA() = 0;
    // A video frame scaled into its region of the back buffer; the frame's
    // texture is refilled only when its serial changed.
    virtual void copyVideoToBackBuffer(const PresentedVideo& video) = 0;
};

} // namespace sorv
