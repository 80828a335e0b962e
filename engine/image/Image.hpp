#pragma once
// Image: the engine's CPU-side picture, a rectangle of Color pixels, row
// major, top row first, rows packed without gaps. Each side is at most
// 8192; anything that would make a larger image makes an empty one.

#include "engine/core/ByteArray.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/Point.hpp"
#include "engine/core/Types.hpp"
#include "engine/image/DDSFormat.hpp"
#include "engine/image/ImageFormat.hpp"
#include "engine/image/Interpolation.hpp"
#include "engine/image/PixelAllocator.hpp"

#include <vector>

namespace sorv {

class Image
{
public:
    static constexpr uint32 MaxSide = 8192;

    Image() = default;
    // Sides are compared unsigned, so a negative side counts as too large.
    Image(uint32 width, uint32 height);
    Image(uint32 width, uint32 height, Color fill);
    // The same sizes, with every pixel left unset: for a decoder that writes
    // each one before the image is used (or returns an empty image instead).
    static Image ForOverwrite(uint32 width, uint32 height);
    // Loads a file or embedded resource (imageImpl::Load); empty on failure.
    explicit Image(const FilePath& path);
    // Decodes from the reader; Unspecified detects the format from the content.
    explicit Image(IReader& reader, ImageFormat format = ImageFormat::Unspecified);

    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    bool isEmpty() const noexcept { return m_pixels.empty(); }
    uint32 width() const noexcept { return m_width; }
    uint32 height() const noexcept { return m_height; }
    std::size_t pixelCount() const noexcept { return m_pixels.size(); }

    Color* data() noexcept { return m_pixels.data(); }
    const Color* data() const noexcept { return m_pixels.data(); }
    // The first pixel of row y.
    Color* operator[](uint32 y) noexcept { return m_pixels.data() + std::size_t(y) * m_width; }
    const Color* operator[](uint32 y) const noexcept { return m_pixels.data() + std::size_t(y) * m_width; }
    auto begin() noexcept { return m_pixels.begin(); }
    auto end() noexcept { return m_pixels.end(); }
    auto begin() const noexcept { return m_pixels.begin(); }
    auto end() const noexcept { return m_pixels.end(); }

    // Changes the element count without scaling: the first elements stay in
    // memory order, new ones are (0, 0, 0, 0). The same size changes nothing.
    void resize(uint32 width, uint32 height);
    // Every pixel becomes the fill, unless the size is already the same.
    void resize(uint32 width, uint32 height, Color fill);

    void swapRB() noexcept;
    // Half size (at least 1 x 1) by bilinear sampling from the first to the last pixel.
    Image halved() const;

    // The scaling operations clamp each requested side to 1..8192 first.
    Image scaled(int32 width, int32 height, Interpolation interpolation = Interpolation::Auto) const;
    // size.x is the width, size.y the height.
    Image scaled(const Point& size, Interpolation interpolation = Interpolation::Auto) const;
    Image& scale(int32 width, int32 height, Interpolation interpolation = Interpolation::Auto);
    // Scales into the destination, reusing its storage when the size stays.
    static void resizeInto(const Image& source, Image& destination, int32 width, int32 height,
                           Interpolation interpolation = Interpolation::Auto);
    void resizeInto(Image& destination, const Point& size, Interpolation interpolation = Interpolation::Auto) const;
    // Fits inside maxWidth x maxHeight keeping the aspect ratio.
    Image fitted(int32 maxWidth, int32 maxHeight, bool allowScaleUp = true,
                 Interpolation interpolation = Interpolation::Auto) const;

    // An empty image is not saved (logged). Unspecified takes the format
    // from the path's extension.
    [[nodiscard]] bool save(const FilePath& path, ImageFormat format = ImageFormat::Unspecified) const;
    [[nodiscard]] bool saveDDS(const FilePath& path, DDSFormat format) const;
    // The encoded bytes in memory; empty for an empty image or a failure.
    ByteArray encodePNG(int32 filters = 248) const;
    ByteArray encodeJPEG(int32 quality = 90) const;

private:
    static bool FitsLimit(uint32 width, uint32 height) noexcept { return width <= MaxSide && height <= MaxSide; }
    void clear() noexcept;

    std::vector<Color, imageImpl::PixelAllocator<Color>> m_pixels;
    uint32 m_width = 0;
    uint32 m_height = 0;
};

} // namespace sorv
