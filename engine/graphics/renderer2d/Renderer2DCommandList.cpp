/*
 * Records the state changes and draws of a 2D frame as a flat list of commands. A setter stores
 * the new value in its member and then appends a command built from it through record(), which
 * also ends any run of merging draws. recordDrawAfterChange() takes the draws that the inline
 * recordDraw() cannot merge, records the modes they need and sets the key by which the next draw
 * may merge. reset() begins each frame by writing out the held state, so later setters need to
 * record only differences.
 */
#include "engine/graphics/renderer2d/Renderer2DCommandList.hpp"

#include <cmath>

namespace sorv {

namespace {

using Kind = Renderer2DCommandKind;

// Keeps the exact bit pattern, so that floatAt() gives the same float back: 1.0f travels as
// 0x3F800000.
uint32 Bits(float value)
{
    return std::bit_cast<uint32>(value);
}

// Negative values wrap and intAt() restores them: -1 travels as 0xFFFFFFFF.
uint32 Word(int32 value)
{
    return static_cast<uint32>(value);
}

} // namespace

// Subtracting the image of the origin cancels the translation. Scaling by 2 on both axes gives dx
// = dy = 2, so sqrt(8) / 1.4142135 = 2. Unequal scales give one value between them: 3 and 1 give
// about 2.24.
float TransformScale(const Mat3x2& transform)
{
    const Vec2 origin = transform.transformPoint({0.0, 0.0});
    const Vec2 corner = transform.transformPoint({1.0, 1.0});
    const double dx = corner.x - origin.x;
    const double dy = corner.y - origin.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy) / 1.4142135);
}

// Transform, depth, blend, scissor, samplers and the like carry over from the frame before, while
// textures and shader modes start empty. The screen is only remembered, with no SetTarget
// recorded, so that setTarget() has something to compare with.
void Renderer2DCommandList::reset(const RenderTexture& screen)
{
    m_commands.clear();
    recordTransform();
    record(Kind::SetDepth, {m_depth});
    record(Kind::SetBlend, {m_blend.value});
    record(Kind::SetRasterizer, {m_rasterizer.flags, Word(m_rasterizer.depthBias)});
    record(Kind::SetDepthStencil, {m_depthStencil.depth, m_depthStencil.stencil.value});
    record(Kind::SetStencilRef, {m_stencilReference});
    record(Kind::SetScissor, {Word(m_scissor.x), Word(m_scissor.y), Word(m_scissor.w), Word(m_scissor.h)});
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        recordSampler(1, slot);
    }
    for (uint32 slot = 0; slot < SamplerStateArray::Slots; ++slot)
    {
        recordSampler(0, slot);
    }
    m_target = screen;
    // Drops the references that kept the last frame's textures alive, so its replay must be over
    // by now.
    m_texturesInUse.clear();
    // Must come before the loops below, as recordTexture() reads the ids from these arrays.
    m_psTextureIds.fill(0);
    m_vsTextureIds.fill(0);
    for (uint32 slot = 0; slot < TextureSlots; ++slot)
    {
        recordTexture(1, slot);
    }
    for (uint32 slot = 0; slot < TextureSlots; ++slot)
    {
        recordTexture(0, slot);
    }
    // Unset differs from the built-in modes, so the first built-in draw records its shader. A
    // custom shader still pushed from the last frame ends here, and a late pop of it does nothing.
    m_vertexMode = Renderer2DVertexMode::Unset;
    record(Kind::SetBuiltinVS, {static_cast<uint32>(m_vertexMode)});
    m_customVSInUse.clear();
    m_pixelMode = Renderer2DPixelMode::Unset;
    record(Kind::SetPixelMode, {static_cast<uint32>(m_pixelMode)});
    m_customPSInUse.clear();
    // SetConstants commands hold offsets into this data, so it is emptied together with the
    // commands and offsets start at 0 again.
    m_constantData.clear();
    m_constantBuffersInUse.clear();
    recordUploadBatch();
}

void Renderer2DCommandList::setTransform(const Mat3x2& transform)
{
    if (transform == m_transform)
    {
        return;
    }
    // Stored first, because recordTransform() reads the member.
    m_transform = transform;
    recordTransform();
}

void Renderer2DCommandList::setDepth(uint16 depth)
{
    if (depth != m_depth)
    {
        m_depth = depth;
        record(Kind::SetDepth, {m_depth});
    }
}

void Renderer2DCommandList::setBlend(BlendState state)
{
    if (state != m_blend)
    {
        m_blend = state;
        record(Kind::SetBlend, {m_blend.value});
    }
}

void Renderer2DCommandList::setRasterizer(RasterizerState state)
{
    if (state != m_rasterizer)
    {
        m_rasterizer = state;
        record(Kind::SetRasterizer, {m_rasterizer.flags, Word(m_rasterizer.depthBias)});
    }
}

void Renderer2DCommandList::setDepthStencil(DepthStencilState state)
{
    if (state == m_depthStencil)
    {
        return;
    }
    // Compared before the next line overwrites the old state.
    const bool stencilOnlyChanges = state.stencil.stencilOnly() != m_depthStencil.stencil.stencilOnly();
    m_depthStencil = state;
    record(Kind::SetDepthStencil, {m_depthStencil.depth, m_depthStencil.stencil.value});
    if (stencilOnlyChanges)
    {
        // The mode itself is unchanged; the command is repeated only so that the replay chooses
        // the shader again.
        record(Kind::SetPixelMode, {static_cast<uint32>(m_pixelMode)});
    }
}

void Renderer2DCommandList::setStencilReference(uint8 reference)
{
    if (reference != m_stencilReference)
    {
        m_stencilReference = reference;
        record(Kind::SetStencilRef, {m_stencilReference});
    }
}

void Renderer2DCommandList::setScissor(const Rect& rect)
{
    if (rect == m_scissor)
    {
        return;
    }
    m_scissor = rect;
    record(Kind::SetScissor, {Word(rect.x), Word(rect.y), Word(rect.w), Word(rect.h)});
}

void Renderer2DCommandList::setSampler(uint32 stage, uint32 slot, SamplerState state)
{
    if (stage > 1 || slot >= SamplerStateArray::Slots)
    {
        return;
    }
    SamplerState& current = (stage == 0 ? m_vsSamplers : m_psSamplers)[slot];
    if (state != current)
    {
        current = state;
        recordSampler(stage, slot);
    }
}

void Renderer2DCommandList::setTextureOfSlot(uint32 stage, uint32 slot, const Texture& texture)
{
    if (stage > 1 || slot >= TextureSlots)
    {
        return;
    }
    // A reference into the member array, so the assignment below updates what recordTexture()
    // reads.
    uint32& current = (stage == 0 ? m_vsTextureIds : m_psTextureIds)[slot];
    if (texture.id() == current)
    {
        return;
    }
    current = texture.id();
    // The command carries only the id, so a copy is held here. A texture bound again after another
    // one is added again.
    m_texturesInUse.push_back(texture);
    recordTexture(stage, slot);
}

void Renderer2DCommandList::setTarget(const RenderTexture& target)
{
    if (target.id() != m_target.id())
    {
        m_texturesInUse.push_back(target);
        m_target = target;
        record(Kind::SetTarget, {target.id()});
        // Ids are zeroed without recording commands, since the target switch itself does the
        // unbinding.
        m_psTextureIds.fill(0);
        m_vsTextureIds.fill(0);
    }
    // Drawing into a texture while it is bound for reading is undefined.
    setTexture(1, 0, Texture());
}

void Renderer2DCommandList::recordUploadBatch()
{
    record(Kind::UploadBatch);
}

// An active custom shader stays in place whatever mode the draw asks for. The merge key is set
// last because record() clears it.
void Renderer2DCommandList::recordDrawAfterChange(uint32 indexCount, Renderer2DVertexMode vertexMode,
                                                  Renderer2DPixelMode pixelMode)
{
    bool changed = false;
    if (vertexMode != m_vertexMode && m_vertexMode != Renderer2DVertexMode::Custom)
    {
        m_vertexMode = vertexMode;
        record(Kind::SetBuiltinVS, {static_cast<uint32>(vertexMode)});
        changed = true;
    }
    if (pixelMode != m_pixelMode && m_pixelMode != Renderer2DPixelMode::Custom)
    {
        m_pixelMode = pixelMode;
        record(Kind::SetPixelMode, {static_cast<uint32>(pixelMode)});
        changed = true;
    }
    // Reached without a change when a custom shader hides the difference: under a custom pixel
    // shader, a Colour draw followed by a Texture draw still merges, and 6 + 6 indices become one
    // draw of 12.
    if (!changed && !m_commands.empty() && m_commands.back().kind == Kind::Draw)
    {
        m_commands.back().payload[0] += indexCount;
    }
    else
    {
        record(Kind::Draw, {indexCount});
    }
    // Nothing recorded since leaves the modes as they are now.
    m_mergingDrawModes = DrawModes(vertexMode, pixelMode);
}

// Takes at most six values, the size of the payload; words not given stay 0.
void Renderer2DCommandList::record(Renderer2DCommandKind kind, std::initializer_list<uint32> payload)
{
    Renderer2DCommand command;
    command.kind = kind;
    std::size_t word = 0;
    for (const uint32 value : payload)
    {
        command.payload[word++] = value;
    }
    m_commands.push_back(command);
    // NoMergingDraw has all bits set and matches no pair of modes, so the next draw takes the
    // slower path.
    m_mergingDrawModes = NoMergingDraw;
}

void Renderer2DCommandList::recordTransform()
{
    // Updated here so that scale() stays in step with the recorded transform.
    m_scale = TransformScale(m_transform);
    record(Kind::SetTransform, {Bits(m_transform._11), Bits(m_transform._12), Bits(m_transform._21),
                                Bits(m_transform._22), Bits(m_transform._31), Bits(m_transform._32)});
}

void Renderer2DCommandList::recordSampler(uint32 stage, uint32 slot)
{
    const SamplerState state = samplers(stage)[slot];
    // The slot is in word 2 here, but in word 1 for textures.
    record(stage == 0 ? Kind::SetVSSampler : Kind::SetPSSampler, {state.sampling, state.borderColor, slot});
}

void Renderer2DCommandList::recordTexture(uint32 stage, uint32 slot)
{
    const uint32 id = (stage == 0 ? m_vsTextureIds : m_psTextureIds)[slot];
    record(stage == 0 ? Kind::SetVSTexture : Kind::SetPSTexture, {id, slot});
}

} // namespace sorv
