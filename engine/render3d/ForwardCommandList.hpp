#pragma once
// ForwardCommandList: the forward renderer's command list (ForwardKind).
// Both shader modes: 0 lit (vertex) or untextured (pixel), 1 unlit or
// textured, 2 lines, 3 custom, 4 unset. Besides the shared states it
// carries the ambient colour, four light slots, fog records, the viewport,
// the primitive mode and line draws.

#include "engine/core/Size.hpp"
#include "engine/render3d/Command3DList.hpp"
#include "engine/render3d/FogParameters.hpp"
#include "engine/render3d/ForwardLight.hpp"

namespace sorv {

class ForwardCommandList : public Command3DList
{
public:
    static constexpr uint32 LightSlots = 4;

    ForwardCommandList();

    // Opens a frame: the top camera, the last fog, the ambient colour and
    // the four lights become the frame's first records, then the shared
    // states as the deferred list records them, the viewport over the whole
    // target, and the uploads of the first instance and line segments.
    void reset(const Size& targetSize);

    // A linear colour; recorded when it differs.
    void setAmbientColor(const Float4& ambient);
    const Float4& getAmbientColor() const { return m_ambient; }
    // Slots 0-3 only; always recorded.
    void setLight(uint32 slot, const ForwardLight& light);
    const ForwardLight& getCachedLight(uint32 slot) const { return m_cachedLights[slot]; }
    // Always recorded.
    void setFog(const FogParameters& fog);
    // The last fog recorded.
    const FogParameters& getFog() const { return m_fogs.back(); }
    // Recorded when it differs.
    void setViewport(const Rect& viewport);
    const Rect& getViewport() const { return m_viewport; }
    // 1 meshes, 2 lines; recorded when it differs.
    void setPrimitiveMode(int32 mode)
    {
        if (mode != m_primitiveMode)
        {
            recordPrimitiveMode(mode);
        }
    }
    int32 getPrimitiveMode() const { return m_primitiveMode; }
    // The shader modes where they change, then a line-list draw, merged into
    // the one just before it when nothing came between.
    void recordLines(uint32 indexCount, int32 vertexMode, int32 pixelMode)
    {
        // Most line draws extend the one before.
        Command3D* last = lastCommand();
        if (modesUnchanged(vertexMode, pixelMode) && last != nullptr &&
            last->kind == static_cast<int32>(ForwardKind::Lines))
        {
            last->payload[0] += indexCount;
            return;
        }
        recordNewLines(indexCount, vertexMode, pixelMode);
    }
    // The shader modes where they change, then always a new instanced draw
    // of the mesh's first six indices.
    void recordBillboards(uint32 count, int32 vertexMode, int32 pixelMode);
    // Where the line batch opens a segment.
    void recordLineUpload() { record(static_cast<int32>(ForwardKind::UploadLines)); }

    const Array<FogParameters>& fogs() const { return m_fogs; }
    const Array<ForwardLight>& lights() const { return m_lights; }

private:
    void recordPrimitiveMode(int32 mode);
    // The modes where they change, then a line draw of its own.
    void recordNewLines(uint32 indexCount, int32 vertexMode, int32 pixelMode);

    int32 m_primitiveMode = 0;
    Array<FogParameters> m_fogs{FogParameters()};
    Array<ForwardLight> m_lights;
    std::array<ForwardLight, LightSlots> m_cachedLights{};
    Float4 m_ambient;
    Rect m_viewport{0, 0, 640, 480};
};

} // namespace sorv
