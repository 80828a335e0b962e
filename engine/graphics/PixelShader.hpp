#pragma once
// A shared handle on a pixel shader of the shader component (ShaderHandle).

#include "engine/graphics/ShaderHandle.hpp"

namespace sorv {

class PixelShader : public ShaderHandle<ShaderKind::Pixel>
{
public:
    using ShaderHandle::ShaderHandle;
};

} // namespace sorv
