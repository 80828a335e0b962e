#pragma once
// The device descriptions of the packed state keys. Fields a key does not
// carry are fixed: one blend target for all (write mask all channels),
// depth clip on and no slope bias, stencil masks 0xFF with KEEP on a depth
// failure, samplers without LOD bias over every mip level.

#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/SamplerState.hpp"
#include "platform/gpu/StateDesc.hpp"

namespace sorv {

platform::gpu::BlendDesc DescribeState(BlendState state);
platform::gpu::RasterizerDesc DescribeState(RasterizerState state);
// The stencil-only flag has no place in the description.
platform::gpu::DepthStencilDesc DescribeState(DepthStencilState state);
// The comparison filter 0x94 (the shadow-map sampler) compares with
// LESS_EQUAL from the lowest LOD on; every other filter compares NEVER.
platform::gpu::SamplerDesc DescribeState(SamplerState state);

} // namespace sorv
