#pragma once
// A picture of texels of any type, laid out like Image (rows top first,
// packed): what floating-point textures are read back into before they are
// written as DDS files.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

template <class Texel> struct TexelImage
{
    Array<Texel> texels;
    uint32 width = 0;
    uint32 height = 0;
};

} // namespace sorv
