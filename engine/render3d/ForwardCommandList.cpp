/*
 * Records the forward renderer's own commands on top of the shared list. Lights and fogs are kept
 * in side arrays and their commands carry an index, while the ambient colour and the viewport are
 * compared with a cached value so that repeats are dropped. reset() shrinks the side arrays to the
 * current values and records the cached state again, so a frame does not depend on commands of the
 * one before.
 */
#include "engine/render3d/ForwardCommandList.hpp"

namespace sorv {

namespace {

constexpr int32 ForwardWord(ForwardKind kind)
{
    return static_cast<int32>(kind);
}

// Entries are matched by position, and swapping two would still compile. The closing 3 and 4
// values are the custom and unset shader modes.
constexpr Command3DVocabulary ForwardKinds{ForwardWord(ForwardKind::Start),
                                           ForwardWord(ForwardKind::UploadInstances),
                                           ForwardWord(ForwardKind::Camera),
                                           ForwardWord(ForwardKind::BindMesh),
                                           ForwardWord(ForwardKind::Draw),
                                           ForwardWord(ForwardKind::Blend),
                                           ForwardWord(ForwardKind::Rasterizer),
                                           ForwardWord(ForwardKind::DepthStencil),
                                           ForwardWord(ForwardKind::StencilReference),
                                           ForwardWord(ForwardKind::Scissor),
                                           ForwardWord(ForwardKind::VertexSampler),
                                           ForwardWord(ForwardKind::PixelSampler),
                                           ForwardWord(ForwardKind::VertexTexture),
                                           ForwardWord(ForwardKind::PixelTexture),
                                           ForwardWord(ForwardKind::VertexMode),
                                           ForwardWord(ForwardKind::PixelMode),
                                           ForwardWord(ForwardKind::CustomVertexShader),
                                           ForwardWord(ForwardKind::CustomPixelShader),
                                           ForwardWord(ForwardKind::Constants),
                                           3,
                                           4,
                                           3,
                                           4};

} // namespace

ForwardCommandList::ForwardCommandList()
    : Command3DList(ForwardKinds, BlendState::AlphaBlend, DepthStencilState::Preset(1)),
      m_ambient(Float4::Of(ColorF(0.1, 0.1, 0.1, 1.0).linearised()))
{
    // Slot 0 starts with a default Light; the other slots stay value-initialised until setLight
    // fills them.
    m_cachedLights[0] = ForwardLight::fromLight(Light());
}

void ForwardCommandList::setAmbientColor(const Float4& ambient)
{
    if (ambient != m_ambient)
    {
        m_ambient = ambient;
        recordFloat4(ForwardWord(ForwardKind::Ambient), ambient);
    }
}

void ForwardCommandList::setLight(uint32 slot, const ForwardLight& light)
{
    if (slot >= LightSlots)
    {
        return;
    }
    // Appended, not overwritten, because commands recorded earlier still point at the older entry.
    // With entries 0-3 filled by reset(), a first setLight(2, light) records {2, 4}.
    m_lights.push_back(light);
    m_cachedLights[slot] = light;
    record(ForwardWord(ForwardKind::Light), {slot, static_cast<uint32>(m_lights.size() - 1)});
}

void ForwardCommandList::setFog(const FogParameters& fog)
{
    m_fogs.push_back(fog);
    record(ForwardWord(ForwardKind::Fog), {static_cast<uint32>(m_fogs.size() - 1)});
}

void ForwardCommandList::setViewport(const Rect& viewport)
{
    if (viewport != m_viewport)
    {
        m_viewport = viewport;
        recordRect(ForwardWord(ForwardKind::Viewport), viewport);
    }
}

void ForwardCommandList::recordPrimitiveMode(int32 mode)
{
    m_primitiveMode = mode;
    record(ForwardWord(ForwardKind::PrimitiveMode), {static_cast<uint32>(mode)});
}

// The modes go first so that they apply to this draw. That also leaves the line draw as the last
// command, where recordLines can extend it: 2 indices and then 2 more become one draw of 4.
void ForwardCommandList::recordNewLines(uint32 indexCount, int32 vertexMode, int32 pixelMode)
{
    recordModes(vertexMode, pixelMode);
    record(ForwardWord(ForwardKind::Lines), {indexCount});
}

void ForwardCommandList::recordBillboards(uint32 count, int32 vertexMode, int32 pixelMode)
{
    recordModes(vertexMode, pixelMode);
    // Start index, index count and instance count, as the runner reads them; it then moves its
    // instance cursor on by count.
    record(ForwardWord(ForwardKind::Draw), {0, 6, count});
}

void ForwardCommandList::reset(const Size& targetSize)
{
    restartWithTopCamera();
    // Copied out first, because assign() replaces the element that back() refers to. The array is
    // never left empty, which getFog() relies on.
    const FogParameters lastFog = m_fogs.back();
    m_fogs.assign(1, lastFog);
    record(ForwardWord(ForwardKind::Fog), {0});
    recordFloat4(ForwardWord(ForwardKind::Ambient), m_ambient);
    // The array now mirrors the slots, so slot and index agree below: slot 2 records {2, 2}.
    m_lights.assign(m_cachedLights.begin(), m_cachedLights.end());
    for (uint32 slot = 0; slot < LightSlots; ++slot)
    {
        record(ForwardWord(ForwardKind::Light), {slot, slot});
    }
    recordStates();
    recordSamplers();
    recordEmptyTextures();
    recordUnsetShaders();
    // Reset without a record, so the frame's first setPrimitiveMode(1) differs from 0 and is
    // recorded.
    m_primitiveMode = 0;
    recordNullMesh();
    dropConstants();
    m_viewport = Rect(0, 0, targetSize.x, targetSize.y);
    // Recorded directly, since setViewport() would drop a viewport equal to the cached one.
    recordRect(ForwardWord(ForwardKind::Viewport), m_viewport);
    recordInstanceUpload();
    recordLineUpload();
}

} // namespace sorv
