#pragma once
// The deferred renderer: opaque, lit geometry recorded between frames and
// drawn once a frame into the G-buffer (colour, distance to the eye,
// normal), then lit with up to 128 lights, fog and the shadow map, and
// composed into the frame. Application thread only.

#include "engine/core/Color.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/render3d/Camera.hpp"
#include "engine/render3d/FogParameters.hpp"
#include "engine/render3d/Light.hpp"
#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/Renderer3DStates.hpp"
#include "engine/render3d/ShadowLight.hpp"

#include <array>

namespace sorv {

class IDeferredRenderer : public ISorvantComponent, public Renderer3DStates
{
public:
    static constexpr uint32 MaxLights = 128;

    // Graphics start; false when the input layout or the instance buffers
    // cannot be made.
    [[nodiscard]] virtual bool init() = 0;
    // Nothing drawn this frame; state changes alone leave it empty.
    virtual bool isEmpty() const = 0;
    // The geometry pass.
    virtual void flush() = 0;
    virtual void reset() = 0;
    virtual void renderLighting(bool shadowDrawn) = 0;
    virtual void compose() = 0;
    // A range past the mesh's indices is cut to them.
    virtual void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, const Optional<Texture>& texture,
                          const Mat4x4& world, const ColorF& color) = 0;

    // The top camera's matrices for the new size; records nothing.
    virtual void resize(const Size& size) = 0;
    virtual void setCamera(const Camera& camera) = 0;
    virtual const Camera& getCamera() const = 0;
    // The top camera's view-projection and its inverse.
    virtual const std::array<Mat4x4, 2>& getMatrices() const = 0;

    // These store only; the next lighting pass reads them.
    virtual void setSceneParameters(const FogParameters& fog) = 0;
    virtual const FogParameters& getSceneParameters() const = 0;
    virtual void setAmbientColor(const ColorF& color) = 0;
    virtual const ColorF& getAmbientColor() const = 0;
    // An index outside 0-127 is ignored (logged); getLight answers it with
    // a light that is off.
    virtual void setLight(uint32 index, const Light& light) = 0;
    virtual Light getLight(uint32 index) const = 0;
    virtual void setPostProcessMode(int32 mode) = 0;
    virtual int32 getPostProcessMode() const = 0;
    virtual void setShadowLight(const ShadowLight& light) = 0;
};

} // namespace sorv
