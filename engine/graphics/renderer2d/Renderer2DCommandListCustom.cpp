// The command list's custom shaders, their quads and their constants.
#include "engine/graphics/renderer2d/Renderer2DCommandList.hpp"

#include <cstdint>
#include <cstring>

namespace sorv {

namespace {

using Kind = Renderer2DCommandKind;

// Tests the address itself: 0x1010 passes, 0x1018 leaves 8 and fails.
bool IsAligned16(const void* data)
{
    return reinterpret_cast<std::uintptr_t>(data) % 16 == 0;
}

} // namespace

// A refused push changes nothing, so its caller must not pop: that would end the outer shader.
bool Renderer2DCommandList::pushCustomVS(const VertexShader& shader)
{
    if (m_vertexMode == Renderer2DVertexMode::Custom)
    {
        return false;
    }
    m_customVSInUse.push_back(shader);
    m_vertexMode = Renderer2DVertexMode::Custom;
    record(Kind::SetCustomVS, {shader.id()});
    return true;
}

// The shader stays in m_customVSInUse, since recorded commands still name its id; reset() releases
// it.
void Renderer2DCommandList::popCustomVS()
{
    if (m_vertexMode != Renderer2DVertexMode::Custom)
    {
        return;
    }
    // Leaving Custom matters because recordDrawAfterChange() does not replace that mode.
    m_vertexMode = Renderer2DVertexMode::Unset;
    record(Kind::SetBuiltinVS, {static_cast<uint32>(m_vertexMode)});
}

// Works like pushCustomVS(), but independently of the vertex stage.
bool Renderer2DCommandList::pushCustomPS(const PixelShader& shader)
{
    if (m_pixelMode == Renderer2DPixelMode::Custom)
    {
        return false;
    }
    m_customPSInUse.push_back(shader);
    m_pixelMode = Renderer2DPixelMode::Custom;
    record(Kind::SetCustomPS, {shader.id()});
    return true;
}

void Renderer2DCommandList::popCustomPS()
{
    if (m_pixelMode != Renderer2DPixelMode::Custom)
    {
        return;
    }
    m_pixelMode = Renderer2DPixelMode::Unset;
    record(Kind::SetPixelMode, {static_cast<uint32>(m_pixelMode)});
}

bool Renderer2DCommandList::recordQuads(uint32 count, Renderer2DPixelMode pixelMode)
{
    if (count > MaxQuads || m_vertexMode != Renderer2DVertexMode::Custom)
    {
        return false;
    }
    if (pixelMode != m_pixelMode && m_pixelMode != Renderer2DPixelMode::Custom)
    {
        m_pixelMode = pixelMode;
        record(Kind::SetPixelMode, {static_cast<uint32>(pixelMode)});
    }
    // Six indices per quad, so 10 quads record 60. Each call adds its own command, and a following
    // draw cannot merge across it.
    record(Kind::DrawQuads, {count * 6});
    return true;
}

bool Renderer2DCommandList::recordConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer,
                                            const ShaderConstants::Float4* data, uint32 count)
{
    // A null pointer would pass the alignment test with nothing to copy.
    if (data == nullptr || !IsAligned16(data) || count > MaxConstantValues)
    {
        return false;
    }
    // Taken before the copy, so it points at the first new value: with 3 values held, 2 more get
    // offset 3.
    const auto offset = static_cast<uint32>(m_constantData.size());
    for (uint32 i = 0; i < count; ++i)
    {
        ConstantValue value;
        // Copies the 16 bytes now, so the caller may change its data afterwards.
        std::memcpy(value.xyzw, data[i], sizeof(value.xyzw));
        m_constantData.push_back(value);
    }
    // Added once per SetConstants command, so the nth buffer belongs to the nth such command.
    m_constantBuffersInUse.push_back(buffer);
    record(Kind::SetConstants, {stage, slot, offset, count});
    return true;
}

} // namespace sorv
