/*
 * Shrinks whole source frames by walking them in factor x factor blocks, left to right and top to
 * bottom, and writing one pixel per block with no padding between rows. Neither function keeps
 * state or checks a buffer's size, so the caller's buffers must match the decimation.
 */
#include "platform/devices/FreenectFrames.hpp"

namespace sorv::platform::devices {

void WidenRGBToBGRA(const std::uint8_t* rgb, FrameDecimation frame, std::uint8_t* bgra)
{
    const std::int32_t f = frame.factor;
    const std::uint32_t blockPixels = std::uint32_t(f * f);
    const std::size_t rowBytes = std::size_t(frame.width) * 3;
    std::uint8_t* out = bgra;
    for (std::int32_t y = 0; y + f <= frame.height; y += f)
    {
        for (std::int32_t x = 0; x + f <= frame.width; x += f)
        {
            // At factor 8 a sum reaches at most 64 * 255 = 16320, far within 32 bits.
            std::uint32_t sums[3] = {0, 0, 0};
            for (std::int32_t dy = 0; dy < f; ++dy)
            {
                const std::uint8_t* in = rgb + std::size_t(y + dy) * rowBytes + std::size_t(x) * 3;
                for (std::int32_t dx = 0; dx < f; ++dx, in += 3)
                {
                    sums[0] += in[0];
                    sums[1] += in[1];
                    sums[2] += in[2];
                }
            }
            // Half the divisor is added to round to nearest: at factor 2 a sum of 10 gives (10 +
            // 2) / 4 = 3.
            out[0] = std::uint8_t((sums[2] + blockPixels / 2) / blockPixels);
            out[1] = std::uint8_t((sums[1] + blockPixels / 2) / blockPixels);
            out[2] = std::uint8_t((sums[0] + blockPixels / 2) / blockPixels);
            out[3] = 255;
            out += 4;
        }
    }
}

void DepthMillimetresToPixels(const std::uint16_t* millimetres, FrameDecimation frame, std::uint16_t* depth)
{
    const std::int32_t f = frame.factor;
    std::uint16_t* out = depth;
    for (std::int32_t y = 0; y + f <= frame.height; y += f)
    {
        const std::uint16_t* row = millimetres + std::size_t(y) * std::size_t(frame.width);
        for (std::int32_t x = 0; x + f <= frame.width; x += f)
        {
            // The largest reading kept, 8191, becomes 65528, which still fits 16 bits.
            const std::uint16_t mm = row[x];
            *out++ = mm > DepthMillimetresMax ? 0 : static_cast<std::uint16_t>(mm << 3);
        }
    }
}

} // namespace sorv::platform::devices
