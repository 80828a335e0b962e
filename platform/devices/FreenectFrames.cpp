#include "platform/devices/FreenectFrames.hpp"

namespace sorv::platform::devices {

void WidenRGBToBGRA(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* bgra)
{
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const std::uint8_t* in = rgb + i * 3;
        std::uint8_t* out = bgra + i * 4;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
    }
}

void DepthMillimetresToPixels(const std::uint16_t* millimetres, std::size_t pixels, std::uint16_t* depth)
{
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const std::uint16_t mm = millimetres[i];
        depth[i] = mm > DepthMillimetresMax ? 0 : static_cast<std::uint16_t>(mm << 3);
    }
}

} // namespace sorv::platform::devices
