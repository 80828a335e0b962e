#pragma once
// The table of libsorv_image_cv.so, the module that holds the work done with
// the image-processing library (scaling, and the vectorised channel
// reordering of stored BMP, TGA and PPM rows), so that only a run that does
// either maps that library. Plain functions over pixel buffers: the module
// links nothing of the engine.

#include <cstddef>
#include <cstdint>

namespace sorv::imageImpl {

// Raised whenever the table changes, so that a module left from another
// build is refused rather than called.
inline constexpr std::uint32_t ImageCvVersion = 1;

// The stored layouts that `convert` turns into red, green, blue, alpha.
enum ImageCvConversion : int
{
    ConvertRGB = 0,  // alpha 255
    ConvertBGR = 1,  // alpha 255
    ConvertBGRA = 2, // alpha kept
};

struct ImageCvTable
{
    std::uint32_t version;
    // Scales a picture of four 8-bit channels into another, rows `stride`
    // bytes apart, with one of the resize codes 0..4 (nearest, linear, cubic,
    // area, Lanczos4); false for another code or when the library refuses.
    bool (*resize)(const std::uint8_t* source, int width, int height, std::size_t stride, std::uint8_t* destination,
                   int destinationWidth, int destinationHeight, std::size_t destinationStride, int interpolation);
    // Converts `rows` rows of `width` pixels, `stride` bytes apart, in the
    // layout `conversion` (an ImageCvConversion), into consecutive rows of
    // four bytes a pixel; false for another layout or when the library
    // refuses.
    bool (*convert)(const std::uint8_t* source, std::size_t stride, std::uint8_t* destination, int width, int rows,
                    int conversion);
};

} // namespace sorv::imageImpl
