#pragma once
// The forward renderer: geometry lit per vertex by up to four lights and
// alpha blended, unlit geometry, camera-facing billboards and coloured
// lines, recorded between frames and drawn once a frame over the composed
// deferred image. Application thread only.

#include "engine/core/Array.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/render3d/BillboardInstance.hpp"
#include "engine/render3d/Camera.hpp"
#include "engine/render3d/FogParameters.hpp"
#include "engine/render3d/Light.hpp"
#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/Renderer3DStates.hpp"

#include <array>

namespace sorv {

class IForwardRenderer : public ISorvantComponent, public Renderer3DStates
{
public:
    static constexpr uint32 MaxLights = 4;

    [[nodiscard]] virtual bool init() = 0;
    // No instance and no line this frame.
    virtual bool isEmpty() const = 0;
    virtual void flush() = 0;
    virtual void reset() = 0;
    virtual void drawMesh(const Mesh& mesh, uint32 startIndex, uint32 indexCount, const Optional<Texture>& texture,
                          const Mat4x4& world, const ColorF& color) = 0;
    virtual void drawLine(const Vec3& begin, const Vec3& end, const Color& beginColor, const Color& endColor) = 0;
    // The billboards first to first + count of the array, drawn with the
    // mesh's first six indices (a quad); nothing for a mesh of fewer.
    virtual void drawBillboards(const Mesh& mesh, const Array<BillboardInstance>& billboards, uint32 first,
                                uint32 count, const Optional<Texture>& texture) = 0;

    virtual void resize(const Size& size) = 0;
    virtual void setCamera(const Camera& camera) = 0;
    virtual const Camera& getCamera() const = 0;
    virtual void setViewport(int32 x, int32 y, int32 width, int32 height) = 0;
    virtual Rect getViewport() const = 0;
    virtual const std::array<Mat4x4, 2>& getMatrices() const = 0;
    virtual void setFog(const FogParameters& fog) = 0;
    virtual const FogParameters& getFog() const = 0;
    virtual void setAmbientColor(const ColorF& color) = 0;
    virtual ColorF getAmbientColor() const = 0;
    // An index outside 0-3 is ignored (logged); getLight answers it with a
    // light that is off.
    virtual void setLight(uint32 index, const Light& light) = 0;
    virtual Light getLight(uint32 index) const = 0;
};

} // namespace sorv
