#pragma once
// How many driver calls the OpenGL device context made, by kind: a debug
// counter for seeing (and testing) what a frame costs.

#include <cstdint>

namespace sorv::platform::gpu {

class DeviceContext;

struct GLCallCounts
{
    std::uint64_t state = 0; // calls that set state or bind objects
    std::uint64_t draws = 0;
    std::uint64_t clears = 0;
    std::uint64_t bufferStores = 0;  // buffers given their memory on first use
    std::uint64_t textureStores = 0; // render targets given their memory on first use
};

// The counts of an OpenGL device context since the last take (a frame's,
// when taken once a frame), starting again from zero.
GLCallCounts TakeGLCallCounts(DeviceContext& context);

} // namespace sorv::platform::gpu
