/*
 * Three switch tables turn a layer format into the GL enums for texture storage, vertex attributes
 * and indices. They share no state, and a format a table doesn't list gives a zeroed result that
 * the caller has to check before passing it to GL. The tables differ in what they list:
 * R32G32B32_Float is a vertex format here but not a texture format.
 */
#include "platform/gpu/gl/GLFormat.hpp"

namespace sorv::platform::gpu::gl {

TextureFormat TextureFormatOf(Format format)
{
    switch (format)
    {
    case Format::R32G32B32A32_Float:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case Format::R16G16B16A16_Float:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case Format::R32G32_Float:
        return {GL_RG32F, GL_RG, GL_FLOAT};
    case Format::D32_Float_S8X24_Uint:
        return {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV};
    case Format::R8G8B8A8_Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case Format::R8G8B8A8_Unorm_SRGB:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    // GL has no BGRA storage format, so the byte order lives only in the pixel format, and uploads
    // and read-backs must both pass GL_BGRA.
    case Format::B8G8R8A8_Unorm:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case Format::R16G16_Float:
        return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case Format::R32_Float:
        return {GL_R32F, GL_RED, GL_FLOAT};
    // All three names get one storage, so a texture has the same layout whichever of them
    // describes it.
    case Format::R24G8_Typeless:
    case Format::D24_Unorm_S8_Uint:
    case Format::R24_Unorm_X8_Typeless:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case Format::R16_Float:
        return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case Format::A8_Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, true};
    default:
        return {};
    }
}

AttributeFormat AttributeFormatOf(Format format)
{
    switch (format)
    {
    case Format::R32G32B32A32_Float:
        return {4, GL_FLOAT};
    case Format::R32G32B32_Float:
        return {3, GL_FLOAT};
    case Format::R32G32_Float:
        return {2, GL_FLOAT};
    case Format::R32_Float:
        return {1, GL_FLOAT};
    case Format::R16G16B16A16_Float:
        return {4, GL_HALF_FLOAT};
    case Format::R16G16_Float:
        return {2, GL_HALF_FLOAT};
    case Format::R16_Float:
        return {1, GL_HALF_FLOAT};
    case Format::R8G8B8A8_Unorm:
        return {4, GL_UNSIGNED_BYTE, true};
    // GL_BGRA stands in for the component count; GL accepts it only with normalized set.
    case Format::B8G8R8A8_Unorm:
        return {GL_BGRA, GL_UNSIGNED_BYTE, true};
    // The last flag keeps the values integers; otherwise they would reach the shader converted to
    // float.
    case Format::R32_Uint:
        return {1, GL_UNSIGNED_INT, false, true};
    default:
        return {};
    }
}

GLenum IndexTypeOf(Format format)
{
    switch (format)
    {
    case Format::R32_Uint:
        return GL_UNSIGNED_INT;
    case Format::R16_Uint:
        return GL_UNSIGNED_SHORT;
    default:
        return 0;
    }
}

} // namespace sorv::platform::gpu::gl
