#include "engine/sensors/SensorFrameCopy.hpp"

#include <cstring>

namespace sorv {

namespace {

bool KinectFrameFits(const platform::devices::KinectV1Frame& frame, int32 width, int32 height, int32 bytesPerPixel)
{
    return frame.bytes && width > 0 && height > 0 && frame.width == width && frame.height == height &&
           int64(frame.pitch) >= int64(width) * bytesPerPixel;
}

} // namespace

bool CopyBGRAFrame(const platform::devices::KinectV1Frame& frame, Image& image)
{
    if (!KinectFrameFits(frame, int32(image.width()), int32(image.height()), 4))
    {
        return false;
    }
    for (int32 y = 0; y < frame.height; ++y)
    {
        const uint8* in = frame.bytes + std::size_t(y) * std::size_t(frame.pitch);
        Color* out = image[uint32(y)];
        for (int32 x = 0; x < frame.width; ++x)
        {
            out[x] = Color(in[x * 4 + 2], in[x * 4 + 1], in[x * 4], 255);
        }
    }
    return true;
}

bool CopyDepthFrame(const platform::devices::KinectV1Frame& frame, SensorBuffer<uint16>& buffer)
{
    if (!KinectFrameFits(frame, buffer.width, buffer.height, 2))
    {
        return false;
    }
    const std::size_t rowBytes = std::size_t(frame.width) * 2;
    for (int32 y = 0; y < frame.height; ++y)
    {
        std::memcpy(buffer.values.data() + std::size_t(y) * std::size_t(frame.width),
                    frame.bytes + std::size_t(y) * std::size_t(frame.pitch), rowBytes);
    }
    return true;
}

} // namespace sorv
