#pragma once
// InputElementDesc: one element of a vertex input layout, in the order of
// its fields: semantic name, semantic index, format (DXGI numbers), input
// slot, aligned byte offset, per-vertex (0) or per-instance (1) data, and
// the instance step rate. The graphics layer's element is exactly that.

#include "platform/gpu/InputElementDesc.hpp"

namespace sorv {

using InputElementDesc = platform::gpu::InputElementDesc;

} // namespace sorv
