// The work done by the module of the image-processing library
// (ImageCvModule.hpp): every scaling of an Image and the channel reordering
// of stored rows. Where that module is missing, a scaling gives an empty
// image, as an empty source does, and a conversion fails its decoder.
#include "engine/image/Image.hpp"
#include "engine/image/ImageCvModule.hpp"
#include "engine/image/PixelRows.hpp"

#include <algorithm>

namespace sorv {

namespace {

// Zero and negative sides become 1 and anything above 8192 becomes 8192, so the callers' casts to
// unsigned keep the value.
int32 ClampSide(int32 side)
{
    return std::clamp<int32>(side, 1, static_cast<int32>(Image::MaxSide));
}

// Picks the filter for Auto and passes an explicit choice through. 1000 x 800 to 500 x 400 stays
// with Lanczos4, while 499 x 400 takes Area, because a strong reduction with a filter of fixed
// reach would skip source pixels.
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
    // One side is enough: 1000 x 100 to 2000 x 40 takes Area since 40 is below 50, although the
    // width grows. The halves are whole numbers, so 5 to 2 does not count as below half.
    if (newWidth < oldWidth / 2 || newHeight < oldHeight / 2)
    {
        return Interpolation::Area;
    }
    return Interpolation::Lanczos4;
}

// Both images are non-empty and of different sizes; false when the module
// is missing or refuses.
bool ResizePixels(const Image& source, Image& destination, Interpolation interpolation)
{
    const imageImpl::ImageCvTable* module = imageImpl::ImageCv();
    if (module == nullptr)
    {
        return false;
    }
    // Auto is resolved here, from the sizes of both images, so the destination must already have
    // its final size.
    const Interpolation chosen =
        Resolve(interpolation, source.width(), source.height(), destination.width(), destination.height());
    // The distance between rows in bytes; Image rows are packed, so it is just the width in pixels
    // times the pixel size.
    const auto bytes = [](const Image& image) { return std::size_t(image.width()) * sizeof(Color); };
    return module->resize(reinterpret_cast<const uint8*>(source.data()), static_cast<int>(source.width()),
                          static_cast<int>(source.height()), bytes(source),
                          reinterpret_cast<uint8*>(destination.data()), static_cast<int>(destination.width()),
                          static_cast<int>(destination.height()), bytes(destination), static_cast<int>(chosen));
}

// One module call per block of rows: a call per row costs as much as the
// conversion itself.
bool ConvertRows(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows,
                 imageImpl::ImageCvConversion conversion)
{
    // Nothing to convert counts as success, and it is decided before the module is opened.
    if (width == 0 || rows == 0)
    {
        return true;
    }
    const imageImpl::ImageCvTable* module = imageImpl::ImageCv();
    if (module == nullptr)
    {
        return false;
    }
    const uint32 perCall = imageImpl::RowsPerBlock(width);
    // With 16 rows per block, 40 rows are converted as 16, 16 and 8. The loop relies on
    // RowsPerBlock giving at least 1, or it would not advance.
    for (uint32 done = 0; done < rows; done += perCall)
    {
        const int count = static_cast<int>(std::min(perCall, rows - done));
        // The source advances by its stride, which may include padding, while the destination
        // advances by whole packed rows.
        if (!module->convert(src + stride * done, stride, reinterpret_cast<uint8*>(dst + std::size_t(width) * done),
                             static_cast<int>(width), count, conversion))
        {
            // Blocks converted earlier stay written, so after false the destination may be partly
            // filled.
            return false;
        }
    }
    return true;
}

} // namespace

namespace imageImpl {

bool RGBToRGBA(const uint8* src, Color* dst, uint32 count)
{
    // A single row, so the stride is simply its length: three bytes a pixel.
    return ConvertRows(src, std::size_t(count) * 3, dst, count, 1, ConvertRGB);
}

bool BGRToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows)
{
    return ConvertRows(src, stride, dst, width, rows, ConvertBGR);
}

bool BGRAToRGBA(const uint8* src, std::size_t stride, Color* dst, uint32 width, uint32 rows, bool opaque)
{
    if (!ConvertRows(src, stride, dst, width, rows, ConvertBGRA))
    {
        return false;
    }
    // Runs after the conversion, which writes the alpha along with the other channels. The
    // destination is packed, so one pass over width * rows pixels reaches them all.
    if (opaque)
    {
        std::for_each(dst, dst + std::size_t(width) * rows, [](Color& pixel) { pixel.a = 255; });
    }
    return true;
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
    // Compared after clamping, so asking for 10000 x 8192 from an 8192 x 8192 image gives a plain
    // copy. This path needs no module.
    if (w == m_width && h == m_height)
    {
        return *this;
    }
    // Both sides are within 1 to 8192 here, so the result has storage for the module to write
    // into.
    Image result(w, h);
    if (!ResizePixels(*this, result, interpolation))
    {
        return {};
    }
    return result;
}

Image Image::scaled(const Point& size, Interpolation interpolation) const
{
    return scaled(size.x, size.y, interpolation);
}

Image& Image::scale(int32 width, int32 height, Interpolation interpolation)
{
    // The scaled image is built apart and then moved in. When scaling fails, scaled() returns an
    // empty image, and that replaces this one's pixels.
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
    // Resizing the destination below would rearrange the source's own pixels before they are read;
    // scale() builds a separate result instead.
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
    // Does nothing when the destination already has this size, so repeated calls, such as one per
    // frame, keep the same storage. Its old pixels stay until the module overwrites them.
    destination.resize(w, h);
    if (!ResizePixels(source, destination, interpolation))
    {
        // Emptied so that leftover pixels are not taken for a scaled picture; callers detect the
        // failure with isEmpty().
        destination.clear();
    }
}

void Image::resizeInto(Image& destination, const Point& size, Interpolation interpolation) const
{
    resizeInto(*this, destination, size.x, size.y, interpolation);
}

} // namespace sorv
