// The module that wraps the image-processing library: every scaling and the
// channel reordering of stored rows, on matrices that wrap the caller's
// pixel arrays without copying them.
#include "engine/image/cv/ImageCvTable.hpp"
#include "platform/system/OwnModule.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>

namespace {

using sorv::imageImpl::ImageCvTable;

// Translates the table's resize code into the library's constant. On false `code` is left as it
// was, so the result has to be tested before the code is used.
bool ResizeCode(int interpolation, int& code)
{
    switch (interpolation)
    {
    case 0:
        code = cv::INTER_NEAREST;
        return true;
    case 1:
        code = cv::INTER_LINEAR;
        return true;
    case 2:
        code = cv::INTER_CUBIC;
        return true;
    case 3:
        code = cv::INTER_AREA;
        return true;
    case 4:
        code = cv::INTER_LANCZOS4;
        return true;
    default:
        return false;
    }
}

bool Resize(const std::uint8_t* source, int width, int height, std::size_t stride, std::uint8_t* destination,
            int destinationWidth, int destinationHeight, std::size_t destinationStride, int interpolation)
{
    int code = 0;
    if (!ResizeCode(interpolation, code) || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
    {
        return false;
    }
    // The library reports refusals by exceptions, which must not leave the
    // module.
    try
    {
        // The matrix constructor takes only a non-const pointer, hence the cast; `from` is const
        // and is only read.
        const cv::Mat from(height, width, CV_8UC4, const_cast<std::uint8_t*>(source), stride);
        cv::Mat to(destinationHeight, destinationWidth, CV_8UC4, destination, destinationStride);
        // `to` already has the size and type of the result, so the library writes into the
        // caller's array. With another size or type it would allocate a buffer of its own and the
        // caller would see nothing. The two zero factors make it derive the scale from the sizes.
        cv::resize(from, to, to.size(), 0, 0, code);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Gives both the matrix type of the stored pixels and the conversion code. The two must agree: a
// code for three channels on a four-channel matrix makes the library throw.
bool ConversionCode(int conversion, int& type, int& code)
{
    switch (conversion)
    {
    case sorv::imageImpl::ConvertRGB:
        type = CV_8UC3;
        code = cv::COLOR_RGB2RGBA;
        return true;
    case sorv::imageImpl::ConvertBGR:
        type = CV_8UC3;
        code = cv::COLOR_BGR2RGBA;
        return true;
    case sorv::imageImpl::ConvertBGRA:
        type = CV_8UC4;
        code = cv::COLOR_BGRA2RGBA;
        return true;
    default:
        return false;
    }
}

bool Convert(const std::uint8_t* source, std::size_t stride, std::uint8_t* destination, int width, int rows,
             int conversion)
{
    int type = 0;
    int code = 0;
    if (!ConversionCode(conversion, type, code) || width <= 0 || rows <= 0)
    {
        return false;
    }
    try
    {
        const cv::Mat from(rows, width, type, const_cast<std::uint8_t*>(source), stride);
        // No stride is given, so the destination rows are packed at `width` * 4 bytes, unlike the
        // source rows, which may carry padding.
        cv::Mat to(rows, width, CV_8UC4, destination);
        cv::cvtColor(from, to, code);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

const void* SorvModuleEntry()
{
    // Built on the first call and kept for the life of the module, so the returned pointer stays
    // valid between calls.
    static const ImageCvTable table{sorv::imageImpl::ImageCvVersion, Resize, Convert};
    return &table;
}
