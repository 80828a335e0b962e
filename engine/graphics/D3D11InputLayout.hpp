#pragma once
// What the input-layout component keeps under a layout id: the device's
// layout object (a GL vertex array object, through platform/gpu), and
// whether it was made.

#include "engine/core/Types.hpp"
#include "engine/graphics/InputElementDesc.hpp"
#include "platform/gpu/Device.hpp"

#include <memory>
#include <span>

namespace sorv {

class D3D11InputLayout
{
public:
    // Logs its failure; the data is then not initialised.
    static std::shared_ptr<D3D11InputLayout> Make(platform::gpu::Device& device,
                                                  std::span<const InputElementDesc> elements,
                                                  std::span<const uint8> vertexShaderCode);

    std::shared_ptr<platform::gpu::InputLayout> object;
    bool initialized = false;
};

} // namespace sorv
