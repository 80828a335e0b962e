#pragma once
// How a texture is made from an Image: bit 0 the sRGB format, bit 1 the
// full mip chain.

#include "engine/core/Types.hpp"

namespace sorv {

enum class TextureOption : uint32
{
    Unmipped = 0,
    UnmippedSRGB = 1,
    Mipped = 2,
    MippedSRGB = 3,
};

constexpr bool IsSRGB(TextureOption option)
{
    return (static_cast<uint32>(option) & 1) != 0;
}

constexpr bool HasMipmaps(TextureOption option)
{
    return (static_cast<uint32>(option) & 2) != 0;
}

} // namespace sorv
