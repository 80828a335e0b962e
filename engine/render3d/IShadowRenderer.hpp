#pragma once
// The shadow renderer: shadow casters recorded between frames and drawn
// once a frame, as depth seen from its shadow light, into the shadow map.
// Application thread only.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/core/Size.hpp"
#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/Renderer3DStates.hpp"
#include "engine/render3d/ShadowLight.hpp"

namespace sorv {

class IShadowRenderer : public ISorvantComponent, public Renderer3DStates
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual bool isEmpty() const = 0;
    virtual void flush() = 0;
    virtual void reset() = 0;
    // unused is not read.
    virtual void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, uint32 unused,
                          const Mat4x4& world) = 0;
    // The map keeps the size of the render-target set.
    virtual void resize(const Size& size) = 0;
    virtual void setShadowLight(const ShadowLight& light) = 0;
};

} // namespace sorv
