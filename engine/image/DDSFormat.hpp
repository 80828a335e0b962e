#pragma once

#include "engine/core/Types.hpp"

namespace sorv {

// The pixel layout a DDS file is written in.
enum class DDSFormat : int32
{
    RGBA8 = 0, // uncompressed r, g, b, a
    BC1 = 1,   // "DXT1", 8 bytes per 4 x 4 block
    BC2 = 2,   // "DXT3", 16 bytes per block
    BC3 = 3,   // "DXT5", 16 bytes per block
};

} // namespace sorv
