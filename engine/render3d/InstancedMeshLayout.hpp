#pragma once
// The vertex input of every 3D renderer's mesh draws: the mesh's own
// vertices in slot 0, the instance matrices (rows MATRIX0-3) in slot 1 and
// the instance colours in slot 2.

#include "engine/core/Array.hpp"
#include "engine/graphics/InputElementDesc.hpp"

namespace sorv {

Array<InputElementDesc> InstancedMeshElements();

} // namespace sorv
