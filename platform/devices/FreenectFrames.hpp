#pragma once
// libfreenect's frames turned into the sensor interface's pixels: packed
// RGB widened to B G R A, and depth in millimetres to the interface's
// depth pixel (millimetres shifted left by 3, player index 0). The library
// serves 640 x 480 only; the smaller sizes are taken from it here, one
// pixel for each square block of `factor` x `factor` source pixels.

#include <cstddef>
#include <cstdint>

namespace sorv::platform::devices {

// The largest depth the interface's 13 bits of millimetres hold.
inline constexpr std::uint16_t DepthMillimetresMax = 8191;

// A source frame of width x height pixels, taken down by factor (1 keeps
// it); width and height are multiples of factor.
struct FrameDecimation
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t factor = 1;

    std::size_t outputPixels() const { return std::size_t(width / factor) * std::size_t(height / factor); }
};

// rgb holds width * height * 3 bytes, bgra room for outputPixels() * 4.
// Each channel is its block's mean, rounded; alpha is 255.
void WidenRGBToBGRA(const std::uint8_t* rgb, FrameDecimation frame, std::uint8_t* bgra);

// Each block's top-left reading: a mean of two surfaces would be a depth
// where nothing is, and a mean with "no reading" a wrong one. Readings
// above DepthMillimetresMax become 0, the interface's "no reading", as the
// device's own 0 already is.
void DepthMillimetresToPixels(const std::uint16_t* millimetres, FrameDecimation frame, std::uint16_t* depth);

} // namespace sorv::platform::devices
