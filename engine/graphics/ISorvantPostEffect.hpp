#pragma once
// The post effect: an optional program-supplied pixel shader and the
// constants for its next use. While it holds a shader the frame reaches the
// screen through it. Application thread only.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/ShaderConstants.hpp"

namespace sorv {

class ConstantBufferBase;

class ISorvantPostEffect : public ISorvantComponent
{
public:
    // A shader is held.
    virtual bool isActive() const = 0;
    // Drops the queued constants and keeps the shader.
    virtual void setPS(const PixelShader& shader) = 0;
    // Queues count float4 values for the buffer at the pixel-stage slot.
    // Ignored unless the stage is 1 (pixel), the data is 16-byte aligned
    // and count is at most MaxConstantValues.
    virtual void setConstants(int32 stage, int32 slot, const ConstantBufferBase& buffer,
                              const ShaderConstants::Float4* data, uint32 count) = 0;
    // Back to no shader; the queued constants are dropped.
    virtual void clear() = 0;
    // Binds the shader, binds and uploads the queued constants, then drops
    // them: constants hold for one use only.
    virtual void apply() = 0;

    static constexpr uint32 MaxConstantValues = 4096;
};

} // namespace sorv
