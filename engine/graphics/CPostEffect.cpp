#include "engine/graphics/CPostEffect.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantShader.hpp"

#include <cstdint>
#include <cstring>

namespace sorv {

namespace {

constexpr int32 PostPixelStage = 1;

bool IsAligned16(const void* data)
{
    return reinterpret_cast<std::uintptr_t>(data) % 16 == 0;
}

} // namespace

void CPostEffect::setPS(const PixelShader& shader)
{
    dropConstants();
    m_shader = shader;
}

void CPostEffect::setConstants(int32 stage, int32 slot, const ConstantBufferBase& buffer,
                               const ShaderConstants::Float4* data, uint32 count)
{
    // A null pointer would pass the alignment test; it has nothing to copy.
    if (stage != PostPixelStage || data == nullptr || !IsAligned16(data) || count > MaxConstantValues)
    {
        return;
    }
    const auto first = static_cast<uint32>(m_values.size());
    for (uint32 i = 0; i < count; ++i)
    {
        Value value;
        std::memcpy(value.xyzw, data[i], sizeof(value.xyzw));
        m_values.push_back(value);
    }
    m_bindings.push_back({buffer, PostPixelStage, slot, first, count});
}

void CPostEffect::clear()
{
    m_shader.release();
    dropConstants();
}

void CPostEffect::apply()
{
    ISorvantShader* shaders = SorvantEngine::GetShader();
    shaders->setPS(m_shader.id());
    for (Binding& binding : m_bindings)
    {
        shaders->setConstantBuffer(PostPixelStage, static_cast<uint32>(binding.slot), binding.buffer);
        // A buffer that cannot be made or mapped keeps what it held, and
        // the pass draws on with that, as past any other failed GPU call.
        static_cast<void>(
            binding.buffer.update(m_values.data() + binding.first, binding.count * static_cast<uint32>(sizeof(Value))));
    }
    dropConstants();
}

void CPostEffect::dropConstants()
{
    m_values.clear();
    m_bindings.clear();
}

} // namespace sorv
