/*
 * Keeps a picture's pixels and its two sides in step, and does the sizing, channel swapping,
 * halving and fitting arithmetic. Each path that sets a size tests both sides first and stores
 * them together with the vector's new element count, so an image is either empty with sides of 0
 * or holds exactly width times height pixels. Failure is shown by an empty image, not by an error
 * value. Fitting only works out the target sides and leaves the resampling to scaled().
 */
#include "engine/image/Image.hpp"

#include "engine/image/ImageCodecs.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorv {

Image::Image(uint32 width, uint32 height) : Image(width, height, Color(0, 0, 0, 0))
{
}

// Sides that fail the test leave the members at their defaults: 8193 x 1 gives an empty image, not
// a clipped one.
Image::Image(uint32 width, uint32 height, Color fill)
{
    if (FitsLimit(width, height) && width != 0 && height != 0)
    {
        m_pixels.assign(std::size_t(width) * height, fill);
        m_width = width;
        m_height = height;
    }
}

Image Image::ForOverwrite(uint32 width, uint32 height)
{
    Image image;
    if (FitsLimit(width, height) && width != 0 && height != 0)
    {
        // No fill value is passed, so the vector's allocator decides how new elements are built;
        // assigning a colour would write each pixel once before the decoder writes it again.
        image.m_pixels.resize(std::size_t(width) * height);
        image.m_width = width;
        image.m_height = height;
    }
    return image;
}

Image::Image(IReader& reader, ImageFormat format) : Image(DecodeImage(reader, format))
{
}

// The sides are exchanged for 0 because a default move would copy the two integers and leave the
// source claiming a size without pixels.
Image::Image(Image&& other) noexcept
    : m_pixels(std::move(other.m_pixels)), m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0))
{
    // A moved-from vector is valid but not guaranteed empty, and isEmpty() looks only at the
    // vector.
    other.m_pixels.clear();
}

Image& Image::operator=(Image&& other) noexcept
{
    // Without this test a self-move would reach the clear() below and lose the picture.
    if (this != &other)
    {
        m_pixels = std::move(other.m_pixels);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        other.m_pixels.clear();
    }
    return *this;
}

void Image::clear() noexcept
{
    m_pixels.clear();
    // clear() alone keeps the capacity, so the memory of a large picture would stay reserved.
    m_pixels.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

void Image::resize(uint32 width, uint32 height)
{
    if (!FitsLimit(width, height) || width == 0 || height == 0)
    {
        clear();
        return;
    }
    if (width == m_width && height == m_height)
    {
        return;
    }
    // Elements keep their index, not their place in the picture: going from 2 x 2 to 3 x 2, the
    // old first pixel of row 1 (index 2) becomes the last of row 0.
    m_pixels.resize(std::size_t(width) * height, Color(0, 0, 0, 0));
    m_width = width;
    m_height = height;
}

void Image::resize(uint32 width, uint32 height, Color fill)
{
    if (!FitsLimit(width, height) || width == 0 || height == 0)
    {
        clear();
        return;
    }
    if (width == m_width && height == m_height)
    {
        return;
    }
    m_pixels.assign(std::size_t(width) * height, fill);
    m_width = width;
    m_height = height;
}

void Image::swapRB() noexcept
{
    for (Color& pixel : m_pixels)
    {
        std::swap(pixel.r, pixel.b);
    }
}

Image Image::halved() const
{
    if (isEmpty())
    {
        return {};
    }
    const uint32 w = std::max(m_width / 2, 1u);
    const uint32 h = std::max(m_height / 2, 1u);
    // The step maps the last output pixel onto the last source pixel. A width of 8 gives w = 4 and
    // a step of 7/3, so columns 0, 2.33, 4.67 and 7 are sampled. The inner max avoids a division
    // by zero when the result is one pixel wide; then only column 0 is used.
    const float stepX = float(m_width - 1) / float(std::max(w - 1, 1u));
    const float stepY = float(m_height - 1) / float(std::max(h - 1, 1u));
    Image result(w, h);
    const auto channel = [](const Color& c, int i) -> float
    {
        const uint8 values[4] = {c.r, c.g, c.b, c.a};
        return values[i];
    };
    for (uint32 y = 0; y < h; ++y)
    {
        const float fy = float(y) * stepY;
        const uint32 y0 = std::min(static_cast<uint32>(fy), m_height - 1);
        const float ty = fy - float(y0);
        // On the last source row there is no row below, so the row is blended with itself.
        const uint32 y1 = std::min(y0 + 1, m_height - 1);
        for (uint32 x = 0; x < w; ++x)
        {
            const float fx = float(x) * stepX;
            const uint32 x0 = std::min(static_cast<uint32>(fx), m_width - 1);
            const float tx = fx - float(x0);
            const uint32 x1 = std::min(x0 + 1, m_width - 1);
            const Color& p00 = (*this)[y0][x0];
            const Color& p01 = (*this)[y0][x1];
            const Color& p10 = (*this)[y1][x0];
            const Color& p11 = (*this)[y1][x1];
            uint8 out[4];
            for (int i = 0; i < 4; ++i)
            {
                const float value = ((channel(p00, i) * (1 - tx) + channel(p01, i) * tx) * (1 - ty)) +
                                    ((channel(p11, i) * tx + channel(p10, i) * (1 - tx)) * ty);
                // The conversion drops the fraction, so 127.9 becomes 127. The clamp comes first
                // because converting a float outside the range of uint8 is undefined.
                out[i] = static_cast<uint8>(std::clamp(value, 0.0f, 255.0f));
            }
            result[y][x] = Color(out[0], out[1], out[2], out[3]);
        }
    }
    return result;
}

Image Image::fitted(int32 maxWidth, int32 maxHeight, bool allowScaleUp, Interpolation interpolation) const
{
    if (isEmpty())
    {
        return {};
    }
    if (!allowScaleUp)
    {
        // Compared as int64, since the bound is signed and the side unsigned; a negative bound
        // stays negative instead of turning into a huge one.
        maxWidth = std::min<int64>(maxWidth, m_width);
        maxHeight = std::min<int64>(maxHeight, m_height);
    }
    const double sx = double(maxWidth) / m_width;
    const double sy = double(maxHeight) / m_height;
    // Clamped before the conversion, which a huge bound would overflow.
    const auto side = [](double value) { return static_cast<int32>(std::clamp(std::floor(value), 1.0, 8192.0)); };
    // The smaller ratio decides. For 400 x 200 into 100 x 100, sx is 0.25 and sy 0.5, so the width
    // becomes 100 and the height 200 * 0.25 = 50. A very thin picture still keeps one pixel,
    // because side() does not go below 1.
    if (sy > sx)
    {
        return scaled(maxWidth, side(m_height * sx), interpolation);
    }
    return scaled(side(m_width * sy), maxHeight, interpolation);
}

} // namespace sorv
