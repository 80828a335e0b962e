// The work done with the image-processing library: every scaling of an
// Image (its resize, on matrices that wrap the pixel arrays without
// copying them) and the vectorised channel reordering of stored rows.
#include "engine/graphics/image/Image.hpp"
#include "engine/graphics/image/PixelRows.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace sorv {

namespace {

// A zero or negative side becomes 1, so scaling a non-empty image to a bad size still gives an
// image.
int32 ClampSide(int32 side)
{
    return std::clamp<int32>(side, 1, static_cast<int32>(Image::MaxSide));
}

// Only Auto is decided here, from the two sizes; an explicit choice passes through even when it
// suits the scaling badly.
Interpolation Resolve(Interpolation interpolation, uint32 oldWidth, uint32 oldHeight, uint32 newWidth, uint32 newHeight)
{
    if (interpolation != Interpolation::Auto)
    {
        return interpolation;
    }
    if (newWidth >= oldWidth && newHeight >= oldHeight)
    {
        return Interpolation::Lanczos4;
    }
    // One side shrunk below half is enough, even if the other grows. The halves are whole numbers:
    // from 101 wide, 50 stays with Lanczos4 and 49 takes Area, which averages the source pixels
    // that a fixed-size kernel would skip.
    if (newWidth < oldWidth / 2 || newHeight < oldHeight / 2)
    {
        return Interpolation::Area;
    }
    return Interpolation::Lanczos4;
}

int ResizeCode(Interpolation interpolation)
{
    switch (interpolation)
    {
    case Interpolation::Nearest:
        return cv::INTER_NEAREST;
    case Interpolation::Linear:
        return cv::INTER_LINEAR;
    case Interpolation::Cubic:
        return cv::INTER_CUBIC;
    case Interpolation::Area:
        return cv::INTER_AREA;
    case Interpolation::Lanczos4:
    // ResizePixels resolves Auto before asking for a code, so this label just completes the
    // switch.
    case Interpolation::Auto:
        break;
    }
    return cv::INTER_LANCZOS4;
}

// The matrix borrows the image's pixels and owns nothing, so the image must outlive it and keep
// its storage meanwhile. The const_cast is there because the matrix constructor takes a mutable
// pointer; a wrapped source is only read.
cv::Mat Wrap(const Image& image)
{
    return cv::Mat(static_cast<int>(image.height()), static_cast<int>(image.width()), CV_8UC4,
                   const_cast<Color*>(image.data()), std::size_t(image.width()) * sizeof(Color));
}

// Both images are non-empty and of different sizes.
void ResizePixels(const Image& source, Image& destination, Interpolation interpolation)
{
    const Interpolation chosen =
        Resolve(interpolation, source.width(), source.height(), destination.width(), destination.height());
    cv::Mat target = Wrap(destination);
    // The target already has the requested size and the source's type, so the library writes into
    // the wrapped pixels. With a mismatch it would allocate a new buffer and leave the destination
    // image untouched. The zero factors are worked out from the sizes.
    cv::resize(Wrap(source), target, target.size(), 0, 0, ResizeCode(chosen));
}

// One row as a matrix of count pixels of the given channel count.
cv::Mat Row(const uint8* pixels, uint32 count, int type)
{
    return cv::Mat(1, static_cast<int>(count), type, const_cast<uint8*>(pixels));
}

cv::Mat Row(Color* pixels, uint32 count)
{
    return cv::Mat(1, static_cast<int>(count), CV_8UC4, pixels);
}

// Taking the target by value copies only the matrix header; the pixels stay shared, so the result
// lands in the caller's row. Its type must be what the code produces, or the library would
// reallocate it.
void Convert(const cv::Mat& source, cv::Mat target, int code)
{
    // The library refuses empty matrices.
    if (source.cols > 0)
    {
        cv::cvtColor(source, target, code);
    }
}

} // namespace

namespace imageImpl {

void BGRToRGBA(const uint8* src, Color* dst, uint32 count)
{
    // The source has no alpha, and the library fills the added channel with 255 for 8-bit pixels.
    Convert(Row(src, count, CV_8UC3), Row(dst, count), cv::COLOR_BGR2RGBA);
}

void RGBToRGBA(const uint8* src, Color* dst, uint32 count)
{
    Convert(Row(src, count, CV_8UC3), Row(dst, count), cv::COLOR_RGB2RGBA);
}

void BGRAToRGBA(const uint8* src, Color* dst, uint32 count, bool opaque)
{
    Convert(Row(src, count, CV_8UC4), Row(dst, count), cv::COLOR_BGRA2RGBA);
    // The conversion has carried the stored fourth byte into alpha, so it is overwritten
    // afterwards.
    if (opaque)
    {
        for (uint32 x = 0; x < count; ++x)
        {
            dst[x].a = 255;
        }
    }
}

} // namespace imageImpl

Image Image::scaled(int32 width, int32 height, Interpolation interpolation) const
{
    if (isEmpty())
    {
        return {};
    }
    const uint32 w = static_cast<uint32>(ClampSide(width));
    const uint32 h = static_cast<uint32>(ClampSide(height));
    // Compared after clamping, so asking a 1 x 1 image for 0 x 0 also ends here, with a plain
    // copy.
    if (w == m_width && h == m_height)
    {
        return *this;
    }
    Image result(w, h);
    ResizePixels(*this, result, interpolation);
    return result;
}

Image Image::scaled(const Point& size, Interpolation interpolation) const
{
    return scaled(size.x, size.y, interpolation);
}

Image& Image::scale(int32 width, int32 height, Interpolation interpolation)
{
    if (!isEmpty())
    {
        *this = scaled(width, height, interpolation);
    }
    return *this;
}

void Image::resizeInto(const Image& source, Image& destination, int32 width, int32 height, Interpolation interpolation)
{
    if (source.isEmpty())
    {
        destination.clear();
        return;
    }
    // Resizing the destination would disturb the source when they are one image; scale builds the
    // result in a separate image first.
    if (&source == &destination)
    {
        destination.scale(width, height, interpolation);
        return;
    }
    const uint32 w = static_cast<uint32>(ClampSide(width));
    const uint32 h = static_cast<uint32>(ClampSide(height));
    if (w == source.m_width && h == source.m_height)
    {
        destination = source;
        return;
    }
    // The size must be set before the pixels are wrapped, since the wrapper takes the
    // destination's current pointer and sides.
    destination.resize(w, h);
    ResizePixels(source, destination, interpolation);
}

void Image::resizeInto(Image& destination, const Point& size, Interpolation interpolation) const
{
    resizeInto(*this, destination, size.x, size.y, interpolation);
}

} // namespace sorv
