/*
 * Makes the device's input layout from the vertex elements and the vertex shader's code, and
 * records whether that worked.
 */
#include "engine/graphics/D3D11InputLayout.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

std::shared_ptr<D3D11InputLayout> D3D11InputLayout::Make(platform::gpu::Device& device,
                                                         std::span<const InputElementDesc> elements,
                                                         std::span<const uint8> vertexShaderCode)
{
    auto layout = std::make_shared<D3D11InputLayout>();
    layout->object = device.createInputLayout(elements, vertexShaderCode).object;
    layout->initialized = layout->object != nullptr;
    if (!layout->initialized)
    {
        Logger::Write(LogLevel::Fail, u"InputLayout の作成に失敗しました。");
    }
    // The result is non-null even after a failure, so callers have to look at initialized before
    // they use the object.
    return layout;
}

} // namespace sorv
