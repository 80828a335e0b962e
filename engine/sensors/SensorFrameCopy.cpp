#include "engine/sensors/SensorFrameCopy.hpp"

#include <bit>
#include <cstring>

namespace sorv {

namespace {

bool KinectFrameFits(const platform::devices::KinectV1Frame& frame, int32 width, int32 height, int32 bytesPerPixel)
{
    return frame.bytes && width > 0 && height > 0 && frame.width == width && frame.height == height &&
           int64(frame.pitch) >= int64(width) * bytesPerPixel;
}

// One row of B G R A pixels as R G B A with opaque alpha, a pixel a 32-bit
// word (little-endian), so that the loop vectorises. Also made for the
// wider vector units, the loader picking what the processor has: a camera
// frame is copied every frame. ThreadSanitizer's runtime is not up yet when
// the loader runs the clones' resolver, so a build under it takes the plain
// loop alone.
#if defined(__SANITIZE_THREAD__)
#define SORV_FRAME_COPY_CLONES
#else
#define SORV_FRAME_COPY_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#endif
SORV_FRAME_COPY_CLONES void SwapRowToOpaqueRGBA(const uint8* __restrict in, uint8* __restrict out, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i)
    {
        uint32 bgra;
        std::memcpy(&bgra, in + i * 4, 4);
        const uint32 rgba = ((bgra >> 16) & 0xFFu) | (bgra & 0xFF00u) | ((bgra & 0xFFu) << 16) | 0xFF000000u;
        std::memcpy(out + i * 4, &rgba, 4);
    }
}

} // namespace

bool CopyBGRAFrame(const platform::devices::KinectV1Frame& frame, Image& image)
{
    static_assert(sizeof(Color) == 4 && std::endian::native == std::endian::little);
    if (!KinectFrameFits(frame, int32(image.width()), int32(image.height()), 4))
    {
        return false;
    }
    for (int32 y = 0; y < frame.height; ++y)
    {
        SwapRowToOpaqueRGBA(frame.bytes + std::size_t(y) * std::size_t(frame.pitch),
                            reinterpret_cast<uint8*>(image[uint32(y)]), std::size_t(frame.width));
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
