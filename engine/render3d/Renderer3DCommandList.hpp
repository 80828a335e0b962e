#pragma once
// Renderer3DCommandList: the command list of the deferred renderer and of
// the shadow renderer (Renderer3DKind). Vertex modes: 0 built-in, 1
// custom, 2 unset. Pixel modes: deferred 0 built-in untextured, 1 built-in
// textured, 2 custom, 3 unset; shadow 0 built-in, 1 custom, 2 unset.

#include "engine/render3d/Command3DList.hpp"

namespace sorv {

enum class Renderer3DPass
{
    Deferred,
    // Depth compares LESS_EQUAL: the shadow map keeps ordinary depth.
    Shadow,
};

class Renderer3DCommandList : public Command3DList
{
public:
    explicit Renderer3DCommandList(Renderer3DPass pass);

    // Opens a frame: the top camera becomes the only one, and the states,
    // samplers, empty textures, unset shaders and the null mesh are recorded
    // as they stand, so that the device starts every frame with the values
    // last set; then the upload of the first instance segment. A custom
    // shader still pushed is dropped.
    void reset();
};

} // namespace sorv
