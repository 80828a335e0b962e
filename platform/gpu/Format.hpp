#pragma once
// Pixel and vertex formats, numbered as the calling code numbers them.
// Only the formats the engine uses are known; any other number is refused
// by every creation.

#include <cstdint>

namespace sorv::platform::gpu {

enum class Format : std::uint32_t
{
    Unknown = 0,
    R32G32B32A32_Float = 2,
    R32G32B32_Float = 6,
    R16G16B16A16_Float = 10,
    R32G32_Float = 16,
    D32_Float_S8X24_Uint = 20,
    R8G8B8A8_Unorm = 28,
    R8G8B8A8_Unorm_SRGB = 29,
    R16G16_Float = 34,
    R32_Float = 41,
    R32_Uint = 42,
    R24G8_Typeless = 44,
    D24_Unorm_S8_Uint = 45,
    R24_Unorm_X8_Typeless = 46,
    R16_Float = 54,
    R16_Uint = 57,
    A8_Unorm = 65,
    B8G8R8A8_Unorm = 87,
};

struct FormatInfo
{
    bool known = false;
    std::uint32_t bytesPerPixel = 0;
    bool depth = false;   // has a depth part (or is a typeless depth-stencil layout)
    bool stencil = false; // has a stencil part
    bool srgb = false;    // stored sRGB-encoded
    bool texture = false; // usable as a texture format
    bool vertex = false;  // usable as a vertex element format
    bool index = false;   // usable as an index buffer format
};

FormatInfo DescribeFormat(Format format);

} // namespace sorv::platform::gpu
