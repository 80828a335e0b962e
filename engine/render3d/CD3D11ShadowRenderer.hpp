#pragma once
// Scaffolding: no 3D rendering is built yet; the engine makes it to keep its component table whole.

#include "engine/render3d/IShadowRenderer.hpp"

namespace sorv {

class CD3D11ShadowRenderer : public IShadowRenderer
{
};

} // namespace sorv
