#pragma once
// The post effect: the shader handle and the constants queued for its next
// apply, as values and as bindings into them.

#include "engine/core/Array.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"

namespace sorv {

class CPostEffect : public ISorvantPostEffect
{
public:
    bool isActive() const override { return !m_shader.isEmpty(); }
    void setPS(const PixelShader& shader) override;
    void setConstants(int32 stage, int32 slot, const ConstantBufferBase& buffer, const ShaderConstants::Float4* data,
                      uint32 count) override;
    void clear() override;
    void apply() override;

private:
    struct alignas(16) Value
    {
        float xyzw[4];
    };

    struct Binding
    {
        ConstantBufferBase buffer;
        // Always 1, the pixel stage: no other stage is taken.
        int32 stage;
        int32 slot;
        // Index of the first value in m_values, and how many.
        uint32 first;
        uint32 count;
    };

    void dropConstants();

    PixelShader m_shader;
    Array<Value> m_values;
    Array<Binding> m_bindings;
};

} // namespace sorv
