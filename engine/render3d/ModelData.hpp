#pragma once
// ModelData: the nodes of one model, in the order of the file's shapes.

#include "engine/core/Array.hpp"
#include "engine/render3d/ModelNode.hpp"

namespace sorv {

struct ModelData
{
    Array<ModelNode> nodes;
    // The model has nodes.
    bool initialized = false;
};

} // namespace sorv
