// libpng reports errors by longjmp. The jumps land in functions that hold
// no C++ object with a destructor between setjmp and the library calls,
// and the callbacks that raise errors hold none either.
#include "engine/image/PNGCodec.hpp"

#include "engine/image/CompressedDataBound.hpp"

#include <png.h>

#include <algorithm>

namespace sorv {

namespace {

// libpng requires that an error handler does not return. The jump makes the setjmp in ReadImage or
// WriteImage return 1, and that function then returns false.
void RaiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// libpng expects the buffer to be filled completely, so a shorter read, at the end of the data
// too, is raised as an error.
void ReadFromReader(png_structp png, png_bytep out, png_size_t size)
{
    auto* reader = static_cast<IReader*>(png_get_io_ptr(png));
    if (reader->read(out, static_cast<int64>(size)) != static_cast<int64>(size))
    {
        png_error(png, "short read");
    }
}

void WriteToWriter(png_structp png, png_bytep bytes, png_size_t size)
{
    auto* writer = static_cast<IWriter*>(png_get_io_ptr(png));
    if (writer->write(bytes, size) != size)
    {
        png_error(png, "short write");
    }
}

void FlushNothing(png_structp)
{
}

// Owns the read struct and its info struct. info is set only when png is, so testing info covers
// both. The destructor copes with either being null and runs in DecodePNG, outside the functions
// that a jump cuts short.
class ReadStructs
{
public:
    ReadStructs()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~ReadStructs() { png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr); }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Counterpart of ReadStructs for writing; here too a set info implies a set png.
class WriteStructs
{
public:
    WriteStructs()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~WriteStructs() { png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr); }
    WriteStructs(const WriteStructs&) = delete;
    WriteStructs& operator=(const WriteStructs&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Registers the conversions that bring the file's pixels to four bytes each; nothing is converted
// until rows are read. Must run after png_read_info, which supplies the values asked for here, and
// before png_read_update_info, which fixes the output layout.
void RequestRGBA(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_palette_to_rgb(png);
    }
    if (hasTransparency)
    {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
    {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (bitDepth == 16)
    {
        png_set_strip_16(png);
    }
    if (bitDepth < 8)
    {
        png_set_packing(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    {
        png_set_gray_to_rgb(png);
    }
    // Adds an opaque fourth byte only where neither an alpha channel nor tRNS supplies one.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
    {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    double fileGamma = 0;
    // 2.2 is the display exponent. A file gamma of 1/2.2 makes the product 1 and needs no
    // correction; with a file gamma of 1.0, an 8-bit sample of 128 becomes 186. Without a known
    // file gamma the samples are left alone.
    if (png_get_gAMA(png, info, &fileGamma))
    {
        png_set_gamma(png, 2.2, fileGamma);
    }
}

// rows must outlive the call; it is sized here but owned by the caller so
// that no destructor is skipped by a jump.
bool ReadImage(png_structp png, png_infop info, uint64 fileBytes, Image& image, Array<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_read_info(png, info);
    // Needs the row size as stored in the file, so it comes before RequestRGBA and
    // png_read_update_info change that to the output size.
    if (!imageImpl::PNGDataCanHold(fileBytes, png_get_rowbytes(png, info), png_get_image_height(png, info)))
    {
        return false;
    }
    RequestRGBA(png, info);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The row size must match exactly, since the library writes the rows straight into the image's
    // storage and longer ones would overrun it.
    if (width == 0 || height == 0 || width > Image::MaxSide || height > Image::MaxSide ||
        png_get_rowbytes(png, info) != std::size_t(width) * 4)
    {
        return false;
    }
    image.resize(width, height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
    {
        // These pointers lead into image, which must not be resized until png_read_image is done.
        rows[y] = reinterpret_cast<png_bytep>(image[y]);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool WriteImage(png_structp png, png_infop info, const Image& image, int32 filters)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The mask drops bits that are not filter flags: 300 (0x12C) becomes 0x28, none and up.
    // Unmasked, a small number such as 1 would be taken as a filter's value instead of a set of
    // flags.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters & PNG_ALL_FILTERS);
    png_write_info(png, info);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        png_write_row(png, reinterpret_cast<png_const_bytep>(image[y]));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Image DecodePNG(IReader& reader)
{
    ReadStructs structs;
    if (!structs.info)
    {
        return {};
    }
    // The library refuses larger images before it allocates anything for them.
    png_set_user_limits(structs.png, Image::MaxSide, Image::MaxSide);
    png_set_read_fn(structs.png, &reader, ReadFromReader);
    // What follows the header chunks bounds the compressed data.
    const uint64 fileBytes = static_cast<uint64>(std::max<int64>(0, reader.size() - reader.getPos()));
    // A failed read can leave this partly filled, so it is returned only on success.
    Image image;
    Array<png_bytep> rows;
    if (!ReadImage(structs.png, structs.info, fileBytes, image, rows))
    {
        return {};
    }
    return image;
}

bool EncodePNG(const Image& image, IWriter& writer, int32 filters)
{
    if (image.isEmpty())
    {
        return false;
    }
    WriteStructs structs;
    if (!structs.info)
    {
        return false;
    }
    png_set_write_fn(structs.png, &writer, WriteToWriter, FlushNothing);
    return WriteImage(structs.png, structs.info, image, filters);
}

} // namespace sorv
