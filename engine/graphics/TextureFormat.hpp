#pragma once
// The formats of textures, by their DXGI numbers: the numbers the
// graphics layer takes and DDS files store.

#include "engine/core/Types.hpp"

namespace sorv {

enum class TextureFormat : uint32
{
    Unknown = 0,
    R32G32B32A32_Float = 2,
    R16G16B16A16_Float = 10,
    R32G32_Float = 16,
    D32_Float_S8X24_Uint = 20,
    R8G8B8A8_Unorm = 28,
    R8G8B8A8_Unorm_SRGB = 29,
    R16G16_Float = 34,
    R32_Float = 41,
    R24G8_Typeless = 44,
    D24_Unorm_S8_Uint = 45,
    R24_Unorm_X8_Typeless = 46,
    R16_Float = 54,
    A8_Unorm = 65,
};

// The sRGB formats (29, 72, 75, 78, 91, 93, 99): colours given to them are
// linear, so clears raise red, green and blue to the power 2.2 first.
constexpr bool IsSRGB(uint32 format)
{
    switch (format)
    {
    case 29:
    case 72:
    case 75:
    case 78:
    case 91:
    case 93:
    case 99:
        return true;
    default:
        return false;
    }
}

} // namespace sorv
