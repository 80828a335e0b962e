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

int32 ClampSide(int32 side)
{
    return std::clamp<int32>(side, 1, static_cast<int32>(Image::MaxSide));
}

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
    case Interpolation::Auto:
        break;
    }
    return cv::INTER_LANCZOS4;
}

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
    cv::resize(Wrap(source), target, target.size(), 0, 0, ResizeCode(chosen));
}

// One library call per block of rows: a call per row costs as much as the
// conversion itself.
void ConvertRows(const uint8* src, std::size_t stride, int type, Color* dst, uint32 width, uint32 rows, int code)
{
    // The library refuses empty matrices.
    if (width == 0)
    {
        return;
    }
    const uint32 perCall = imageImpl::RowsPerBlock(width);
    for (uint32 done = 0; done < rows; done += perCall)
    {
        const int count = static_cast<int>(std::min(perCall, rows - done));
        const cv::Mat source(count, static_cast<int>(width), type, const_cast<uint8*>(src + stride * done), stride);
        cv::Mat target(count, static_cast<int>(width), CV_8UC4, dst + std::size_t(width) * done);
        cv::cvtColor(source, target, code);
    }
}

} // namespace

namespace imageImpl {

void RGBToRGBA(const uint8* src, Color* dst, uint32 count)
{
    ConvertRows(src, std::size_t(count) * 3, CV_8UC3, dst, count, 1, cv::COLOR_RGB2RGBA);
}

void BGRToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows)
{
    ConvertRows(src, stride, CV_8UC3, dst, width, rows, cv::COLOR_BGR2RGBA);
}

void BGRAToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows, bool opaque)
{
    ConvertRows(src, stride, CV_8UC4, dst, width, rows, cv::COLOR_BGRA2RGBA);
    if (opaque)
    {
        std::for_each(dst, dst + std::size_t(width) * rows, [](Color& pixel) { pixel.a = 255; });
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
    destination.resize(w, h);
    ResizePixels(source, destination, interpolation);
}

void Image::resizeInto(Image& destination, const Point& size, Interpolation interpolation) const
{
    resizeInto(*this, destination, size.x, size.y, interpolation);
}

} // namespace sorv
