/*
 * Answers how large a format is and what it may be used for, from one switch that lists the known
 * formats. Callers test the flag for their own purpose, such as texture, and use bytesPerPixel to
 * work out rows and offsets.
 */
#include "platform/gpu/Format.hpp"

namespace sorv::platform::gpu {

FormatInfo DescribeFormat(Format format)
{
    FormatInfo info;
    info.known = true;
    switch (format)
    {
    case Format::R32G32B32A32_Float:
        info.bytesPerPixel = 16;
        info.texture = info.vertex = true;
        break;
    case Format::R32G32B32_Float:
        info.bytesPerPixel = 12;
        // No texture flag: this one serves as a vertex element only.
        info.vertex = true;
        break;
    case Format::R16G16B16A16_Float:
        info.bytesPerPixel = 8;
        info.texture = info.vertex = true;
        break;
    case Format::R32G32_Float:
        info.bytesPerPixel = 8;
        info.texture = info.vertex = true;
        break;
    case Format::D32_Float_S8X24_Uint:
        info.bytesPerPixel = 8;
        info.texture = info.depth = info.stencil = true;
        break;
    case Format::R8G8B8A8_Unorm:
    case Format::B8G8R8A8_Unorm:
        info.bytesPerPixel = 4;
        info.texture = info.vertex = true;
        break;
    case Format::R8G8B8A8_Unorm_SRGB:
        info.bytesPerPixel = 4;
        // Unlike plain R8G8B8A8_Unorm, the sRGB form has no vertex flag.
        info.texture = info.srgb = true;
        break;
    case Format::R16G16_Float:
        info.bytesPerPixel = 4;
        info.texture = info.vertex = true;
        break;
    case Format::R32_Float:
        info.bytesPerPixel = 4;
        info.texture = info.vertex = true;
        break;
    case Format::R32_Uint:
        info.bytesPerPixel = 4;
        info.vertex = info.index = true;
        break;
    // These three share one size and one set of flags, so stencil is true even for
    // R24_Unorm_X8_Typeless.
    case Format::R24G8_Typeless:
    case Format::D24_Unorm_S8_Uint:
    case Format::R24_Unorm_X8_Typeless:
        info.bytesPerPixel = 4;
        info.texture = info.depth = info.stencil = true;
        break;
    case Format::R16_Float:
        info.bytesPerPixel = 2;
        info.texture = info.vertex = true;
        break;
    case Format::R16_Uint:
        info.bytesPerPixel = 2;
        info.index = true;
        break;
    case Format::A8_Unorm:
        info.bytesPerPixel = 1;
        info.texture = true;
        break;
    default:
        // info already says known, so an unlisted number needs a fresh struct: known false, no
        // uses, size 0.
        return FormatInfo{};
    }
    return info;
}

} // namespace sorv::platform::gpu
