#pragma once
// The primitive component: seven immutable meshes of the basic shapes, made
// once at start and handed out by index.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class Mesh;

class ISorvantPrimitive : public ISorvantComponent
{
public:
    // Builds the seven meshes; always true (a mesh that cannot be made stays
    // the null mesh).
    virtual bool init() = 0;
    // 0 the 1 x 1 plane in x-z, 1 the cube 1 across, 2 the sphere of
    // radius 1, 3 the disc of radius 1 in x-z, 4 the cylinder of radius 1
    // and height 1, centred on the origin, 5 the cone of radius 1 and height
    // 1, its base on y = 0, 6 the 1 x 1 plane in x-y; the null mesh for any
    // other index.
    virtual const Mesh& getMesh(uint32 index) const = 0;
};

} // namespace sorv
