#pragma once
// Scaffolding: no 3D rendering is built yet; the engine makes it to keep its component table whole.

#include "engine/render3d/ISorvantPrimitive.hpp"

namespace sorv {

class CPrimitive : public ISorvantPrimitive
{
};

} // namespace sorv
