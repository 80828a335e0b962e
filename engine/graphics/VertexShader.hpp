#pragma once
// A shared handle on a vertex shader of the shader component (ShaderHandle).

#include "engine/graphics/ShaderHandle.hpp"

namespace sorv {

class VertexShader : public ShaderHandle<ShaderKind::Vertex>
{
public:
    using ShaderHandle::ShaderHandle;
};

} // namespace sorv
