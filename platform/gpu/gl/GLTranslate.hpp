#pragma once
// The pipeline-state enumerations of the layer in OpenGL's terms.

#include "platform/gpu/StateDesc.hpp"

#include <epoxy/gl.h>

namespace sorv::platform::gpu::gl {

GLenum BlendFactorOf(Blend blend);
GLenum BlendEquationOf(BlendOp op);
GLenum CompareFuncOf(ComparisonFunc func);
// The layer's Incr and Decr wrap (GL_INCR_WRAP); IncrSat and DecrSat stop.
GLenum StencilOpOf(StencilOp op);
GLenum WrapModeOf(TextureAddressMode mode);
GLenum MinFilterOf(std::uint32_t filter);
GLenum MagFilterOf(std::uint32_t filter);
GLenum PrimitiveModeOf(PrimitiveTopology topology);

} // namespace sorv::platform::gpu::gl
