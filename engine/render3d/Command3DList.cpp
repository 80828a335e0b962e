/*
 * Turns state changes, bindings and draws into a flat array of commands that refer to objects by
 * id or index. Setters compare against the state held in the list, while cameras and constants are
 * recorded on each accepted call. Copies of the named objects are kept beside the commands. A
 * reset is assembled from the parts at the end, starting with restartWithTopCamera, which clears
 * the old commands; the later parts release the objects those commands named.
 */
#include "engine/render3d/Command3DList.hpp"

#include <bit>
#include <cstdint>

namespace sorv {

namespace {

bool IsStage(ShaderStage stage)
{
    return stage == ShaderStage::Vertex || stage == ShaderStage::Pixel;
}

uint32 Word(int32 value)
{
    // Keeps the bits of negative values: -1 becomes 4294967295, and casting back to int32 gives -1
    // again.
    return static_cast<uint32>(value);
}

} // namespace

// The vocabulary is held by reference, so it must outlive the list. No command is recorded here; a
// derived list has to run the reset parts to get its start marker and initial states.
Command3DList::Command3DList(const Command3DVocabulary& kinds, BlendState blend, DepthStencilState depthStencil)
    : m_kinds(kinds), m_blend(blend), m_depthStencil(depthStencil), m_vertexMode(kinds.unsetVertexMode),
      m_pixelMode(kinds.unsetPixelMode)
{
    m_vertexSamplers.slots.fill(SamplerState::RepeatAniso);
    m_pixelSamplers.slots.fill(SamplerState::RepeatAniso);
}

void Command3DList::record(int32 kind, std::initializer_list<uint32> payload)
{
    Command3D command;
    // The copy does not check the length: callers may pass four words at most. Words not given
    // stay 0, so equal commands compare equal.
    std::copy(payload.begin(), payload.end(), command.payload.begin());
    command.kind = kind;
    m_commands.push_back(command);
}

void Command3DList::recordRect(int32 kind, const Rect& rect)
{
    record(kind, {Word(rect.x), Word(rect.y), Word(rect.w), Word(rect.h)});
}

void Command3DList::recordFloat4(int32 kind, const Float4& value)
{
    // Stores the bits, not a rounded number: 1.0f is kept as 1065353216, and bit_cast back
    // restores it exactly.
    record(kind, {std::bit_cast<uint32>(value.x), std::bit_cast<uint32>(value.y), std::bit_cast<uint32>(value.z),
                  std::bit_cast<uint32>(value.w)});
}

void Command3DList::setBlendState(BlendState state)
{
    // Skipping an unchanged state does more than save a command: a redundant one would stand
    // between two equal draws and keep recordDraw from merging them.
    if (state != m_blend)
    {
        m_blend = state;
        record(m_kinds.blend, {state.value});
    }
}

void Command3DList::setRasterizerState(RasterizerState state)
{
    if (state != m_rasterizer)
    {
        m_rasterizer = state;
        record(m_kinds.rasterizer, {state.flags, Word(state.depthBias)});
    }
}

void Command3DList::setDepthStencilState(DepthStencilState state)
{
    if (state != m_depthStencil)
    {
        m_depthStencil = state;
        record(m_kinds.depthStencil, {state.depth, state.stencil.value});
    }
}

void Command3DList::setStencilReference(uint8 reference)
{
    if (reference != m_stencilReference)
    {
        m_stencilReference = reference;
        record(m_kinds.stencilReference, {reference});
    }
}

void Command3DList::setScissorRect(const Rect& rect)
{
    if (rect != m_scissor)
    {
        m_scissor = rect;
        recordRect(m_kinds.scissor, rect);
    }
}

void Command3DList::setSamplerState(ShaderStage stage, uint32 slot, SamplerState state)
{
    if (!IsStage(stage) || slot >= Slots)
    {
        return;
    }
    SamplerStateArray& samplers = stage == ShaderStage::Vertex ? m_vertexSamplers : m_pixelSamplers;
    if (samplers[slot] != state)
    {
        // Stored before recording, because recordSampler reads the state back from the array.
        samplers[slot] = state;
        recordSampler(stage, slot);
    }
}

const SamplerStateArray& Command3DList::getSamplerStates(ShaderStage stage) const
{
    return stage == ShaderStage::Vertex ? m_vertexSamplers : m_pixelSamplers;
}

void Command3DList::setTexture(ShaderStage stage, uint32 slot, const Texture& texture)
{
    if (!IsStage(stage) || slot >= Slots)
    {
        return;
    }
    uint32& bound = stage == ShaderStage::Vertex ? m_vertexTextures[slot] : m_pixelTextures[slot];
    if (bound != texture.id())
    {
        bound = texture.id();
        // Earlier commands still name the previous texture, so it stays in the kept list as well.
        // Binding A, B and A again keeps A twice.
        m_keptTextures.push_back(texture);
        recordTexture(stage, slot);
    }
}

bool Command3DList::pushVertexShader(const VertexShader& shader)
{
    // The mode doubles as the flag for a pushed shader, so there is no stack and only one push can
    // be open per stage.
    if (m_vertexMode == m_kinds.customVertexMode)
    {
        return false;
    }
    m_keptVertexShaders.push_back(shader);
    m_vertexMode = m_kinds.customVertexMode;
    record(m_kinds.customVertexShader, {shader.id()});
    return true;
}

void Command3DList::popVertexShader()
{
    if (m_vertexMode == m_kinds.customVertexMode)
    {
        // Going to the unset mode makes the next draw's mode differ, which records the built-in
        // shader again. The popped shader stays kept, since earlier commands still name its id.
        m_vertexMode = m_kinds.unsetVertexMode;
        record(m_kinds.vertexMode, {Word(m_vertexMode)});
    }
}

bool Command3DList::pushPixelShader(const PixelShader& shader)
{
    if (m_pixelMode == m_kinds.customPixelMode)
    {
        return false;
    }
    m_keptPixelShaders.push_back(shader);
    m_pixelMode = m_kinds.customPixelMode;
    record(m_kinds.customPixelShader, {shader.id()});
    return true;
}

void Command3DList::popPixelShader()
{
    if (m_pixelMode == m_kinds.customPixelMode)
    {
        m_pixelMode = m_kinds.unsetPixelMode;
        record(m_kinds.pixelMode, {Word(m_pixelMode)});
    }
}

void Command3DList::setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
                                 uint32 count)
{
    // A null pointer counts as aligned, hence its own test. Null with a count of 0 is accepted and
    // records an empty range.
    if (reinterpret_cast<std::uintptr_t>(data) % 16 != 0 || count > MaxConstantValues || (data == nullptr && count > 0))
    {
        return;
    }
    // An index rather than a pointer, because the array may move as it grows. Calls with 3 and
    // then 2 values record first 0 and first 3.
    const auto first = static_cast<uint32>(m_constants.size());
    m_constants.insert(m_constants.end(), data, data + count);
    // One buffer per constants command, even when repeated, so the nth such command pairs with the
    // nth buffer.
    m_keptConstantBuffers.push_back(buffer);
    record(m_kinds.constants, {static_cast<uint32>(stage), slot, first, count});
}

void Command3DList::setCamera(const Camera& camera)
{
    m_cameras.push_back(camera);
    // The index is taken after the push. Following a reset, whose camera is 0, the first call
    // records 1.
    record(m_kinds.camera, {static_cast<uint32>(m_cameras.size() - 1)});
}

void Command3DList::recordModes(int32 vertexMode, int32 pixelMode)
{
    // A pushed custom shader wins over the mode the draw asks for, until it is popped.
    if (vertexMode != m_vertexMode && m_vertexMode != m_kinds.customVertexMode)
    {
        m_vertexMode = vertexMode;
        record(m_kinds.vertexMode, {Word(vertexMode)});
    }
    if (pixelMode != m_pixelMode && m_pixelMode != m_kinds.customPixelMode)
    {
        m_pixelMode = pixelMode;
        record(m_kinds.pixelMode, {Word(pixelMode)});
    }
}

void Command3DList::recordNewDraw(uint32 startIndex, uint32 indexCount, int32 vertexMode, int32 pixelMode)
{
    // The modes must come before the draw, as commands take effect in order.
    recordModes(vertexMode, pixelMode);
    // The 1 is the instance count that recordDraw raises. Three equal draws of 36 indices from 0
    // leave one command with the payload 0, 36, 3.
    record(m_kinds.draw, {startIndex, indexCount, 1});
}

void Command3DList::bindOtherMesh(const Mesh& mesh)
{
    m_currentMesh = mesh.id();
    // The cached count belongs to the mesh bound before and must not be returned for this one.
    m_boundMeshCounted = false;
    m_keptMeshes.push_back(mesh);
    record(m_kinds.bindMesh, {mesh.id()});
}

uint32 Command3DList::countIndices(const Mesh& mesh)
{
    const uint32 count = mesh.indexCount();
    // Another mesh is not cached: the list may not keep it alive, so its id could later mean a
    // different mesh.
    if (mesh.id() == m_currentMesh)
    {
        m_boundMeshIndices = count;
        m_boundMeshCounted = true;
    }
    return count;
}

void Command3DList::recordSampler(ShaderStage stage, uint32 slot)
{
    const SamplerState state = getSamplerStates(stage)[slot];
    record(stage == ShaderStage::Vertex ? m_kinds.vertexSampler : m_kinds.pixelSampler,
           {state.sampling, state.borderColor, slot});
}

void Command3DList::recordTexture(ShaderStage stage, uint32 slot)
{
    const bool vertex = stage == ShaderStage::Vertex;
    record(vertex ? m_kinds.vertexTexture : m_kinds.pixelTexture,
           {vertex ? m_vertexTextures[slot] : m_pixelTextures[slot], slot});
}

void Command3DList::restartWithTopCamera()
{
    m_commands.clear();
    record(m_kinds.start);
    // Copied first, since assign replaces the very element back() refers to. The stack is never
    // empty: it starts with one camera and shrinks to one here.
    const Camera top = m_cameras.back();
    m_cameras.assign(1, top);
    record(m_kinds.camera, {0});
}

void Command3DList::recordStates()
{
    // Recorded without comparing: the values survive a reset, but the fresh list has no earlier
    // command that sets them.
    record(m_kinds.blend, {m_blend.value});
    record(m_kinds.rasterizer, {m_rasterizer.flags, Word(m_rasterizer.depthBias)});
    record(m_kinds.depthStencil, {m_depthStencil.depth, m_depthStencil.stencil.value});
    record(m_kinds.stencilReference, {m_stencilReference});
    recordRect(m_kinds.scissor, m_scissor);
}

void Command3DList::recordSamplers()
{
    for (ShaderStage stage : {ShaderStage::Pixel, ShaderStage::Vertex})
    {
        for (uint32 slot = 0; slot < Slots; ++slot)
        {
            recordSampler(stage, slot);
        }
    }
}

void Command3DList::recordEmptyTextures()
{
    // Releases the textures of the old commands, so those commands must be cleared before this
    // runs.
    m_keptTextures.assign(1, Texture());
    m_pixelTextures.fill(0);
    m_vertexTextures.fill(0);
    for (ShaderStage stage : {ShaderStage::Pixel, ShaderStage::Vertex})
    {
        for (uint32 slot = 0; slot < Slots; ++slot)
        {
            recordTexture(stage, slot);
        }
    }
}

void Command3DList::recordUnsetShaders()
{
    // A shader still pushed does not survive the reset; a pop that comes afterwards finds the
    // stage unset and records nothing.
    m_vertexMode = m_kinds.unsetVertexMode;
    record(m_kinds.vertexMode, {Word(m_vertexMode)});
    m_keptVertexShaders.clear();
    m_pixelMode = m_kinds.unsetPixelMode;
    record(m_kinds.pixelMode, {Word(m_pixelMode)});
    m_keptPixelShaders.clear();
}

void Command3DList::recordNullMesh()
{
    m_keptMeshes.assign(1, Mesh());
    m_currentMesh = 0;
    // A mesh bound before may be gone, and its id given to another.
    m_boundMeshCounted = false;
    record(m_kinds.bindMesh, {0});
}

void Command3DList::dropConstants()
{
    // Both arrays go together, so that the pairing of commands and buffers starts afresh and the
    // next first index is 0.
    m_constants.clear();
    m_keptConstantBuffers.clear();
}

} // namespace sorv
