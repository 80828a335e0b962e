#pragma once
// BillboardInstance: one camera-facing quad of the forward renderer.

#include "engine/core/Float4.hpp"

namespace sorv {

struct BillboardInstance
{
    // x, y, z, and the last element of the instance matrix (normally 1).
    Float4 position;
    float width = 1.0f;
    float height = 1.0f;
    float unused[2]{};
    // Not linearised: the unlit vertex shader does it.
    Float4 color;
};
static_assert(sizeof(BillboardInstance) == 48);

} // namespace sorv
