#pragma once
// What the current context tells about its renderer.

#include "platform/gpu/Adapter.hpp"

namespace sorv::platform::gpu::gl {

struct RendererQuery
{
    AdapterDesc desc;
    bool software = false;
};

RendererQuery QueryRenderer();

} // namespace sorv::platform::gpu::gl
