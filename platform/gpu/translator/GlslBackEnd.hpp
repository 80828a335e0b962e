#pragma once
// SPIR-V of HLSL or bytecode to this layer's shader code through
// SPIRV-Cross: GLSL 4.50 with the reflection lines. Constant buffers become blocks "vs_b<n>" or
// "ps_b<n>" (GL would merge same-named blocks of the two stages); one whose
// members std140 cannot place is read as vec4 rows, its integers retyped
// as floats first (SpirvBlockRetyping.hpp). Each
// texture and sampler pair one sampler "vs_t<t>_s<s>", and a texture's
// reads without a sampler (Load, GetDimensions) one "vs_t<t>_unsampled",
// bound beside s 0. Varyings are declared one per signature element at
// the place Direct3D's signatures give it (VaryingPacking.hpp), named and
// stated by their semantic. Registers outside the layer's slots, other
// spaces than 0, and resources it cannot bind (UAVs) fail by name, and so
// does a module of the other stage.

#include "platform/gpu/translator/SpirvModule.hpp"
#include "platform/gpu/translator/Translation.hpp"

namespace sorv::platform::gpu::translator {

Translation EmitShaderCode(const SpirvModule& module, ShaderStage stage);

} // namespace sorv::platform::gpu::translator
