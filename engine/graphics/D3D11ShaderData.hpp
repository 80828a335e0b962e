#pragma once
// What the shader component keeps under a shader id: the bytecode (the
// shader container, our GLSL) and the device's shader object (a GL shader,
// through platform/gpu), absent until it is made, at load time when
// preloading, else at the first bind.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "platform/gpu/Objects.hpp"

#include <memory>

namespace sorv {

template <class Object> struct D3D11ShaderData
{
    ByteArray bytecode;
    std::shared_ptr<Object> object;
    // The file the bytecode came from (empty when none), named once with
    // the device's reason when its object cannot be made.
    FilePath source;
    bool failureNamed = false;
};

using D3D11VertexShader = D3D11ShaderData<platform::gpu::VertexShader>;
using D3D11PixelShader = D3D11ShaderData<platform::gpu::PixelShader>;

} // namespace sorv
