#pragma once
// DirectDraw Surface files: reading of the top image level with block
// decompression, writing of RGBA8 or BC1/BC2/BC3, and the floating-point
// writers used when textures are saved.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/image/DDSFormat.hpp"
#include "engine/image/Image.hpp"
#include "engine/image/TexelImage.hpp"

namespace sorv::ddsIO {

// The first face or slice of the first mip level; empty on any failure.
Image Decode(IReader& reader);
// BC formats need sides that are multiples of 4 (logged otherwise).
[[nodiscard]] bool Encode(const Image& image, IWriter& writer, DDSFormat format);

namespace detail {
// Header with the floating-point FourCC, then the texels as they are in
// memory; false when the count does not match the size or the writer fails.
[[nodiscard]] bool EncodeTexels(uint32 fourCC, const void* texels, std::size_t texelCount, std::size_t texelSize,
                                uint32 width, uint32 height, IWriter& writer);
} // namespace detail

template <class Texel> [[nodiscard]] bool EncodeR16F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 2);
    return detail::EncodeTexels(111, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

template <class Texel> [[nodiscard]] bool EncodeRG16F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 4);
    return detail::EncodeTexels(112, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

template <class Texel> [[nodiscard]] bool EncodeRGBA16F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 8);
    return detail::EncodeTexels(113, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

template <class Texel> [[nodiscard]] bool EncodeR32F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 4);
    return detail::EncodeTexels(114, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

template <class Texel> [[nodiscard]] bool EncodeRG32F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 8);
    return detail::EncodeTexels(115, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

template <class Texel> [[nodiscard]] bool EncodeRGBA32F(const TexelImage<Texel>& image, IWriter& writer)
{
    static_assert(sizeof(Texel) == 16);
    return detail::EncodeTexels(116, image.texels.data(), image.texels.size(), sizeof(Texel), image.width, image.height,
                                writer);
}

} // namespace sorv::ddsIO
