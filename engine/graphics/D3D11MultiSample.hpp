#pragma once
// The sample description of the multisampled scene targets (GL multisampled
// textures, through platform/gpu), chosen once from the created device.

#include "engine/core/Types.hpp"

namespace sorv {

namespace platform::gpu {
class Device;
}

// What the device answers for one sample count: the quality levels of the
// colour format and of the scene's depth-stencil format (0: not
// supported), or nothing when a query failed.
struct MultiSampleSupport
{
    uint32 count = 0;
    bool answered = false;
    uint32 colorLevels = 0;
    uint32 depthLevels = 0;
};

class D3D11MultiSample
{
public:
    uint32 count = 1;
    uint32 quality = 0;

    // Queries the device for counts 1 to 32 and keeps the choice.
    void init(platform::gpu::Device& device, bool multisampleAllowed);

    // The choice from the answers: the largest count up to 4 (1 unless
    // multisampling is allowed) that both formats support, its quality the
    // smaller of the count and the fewer levels minus one; 3 becomes 1.
    static D3D11MultiSample Choose(const MultiSampleSupport* answers, std::size_t count, bool multisampleAllowed);
};

} // namespace sorv
