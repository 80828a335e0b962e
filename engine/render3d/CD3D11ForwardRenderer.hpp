#pragma once
// Scaffolding: no 3D rendering is built yet; the engine makes it to keep its component table whole.

#include "engine/render3d/IForwardRenderer.hpp"

namespace sorv {

class CD3D11ForwardRenderer : public IForwardRenderer
{
};

} // namespace sorv
