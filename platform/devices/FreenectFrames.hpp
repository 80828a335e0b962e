#pragma once
// libfreenect's frames turned into the sensor interface's pixels: packed
// RGB widened to B G R A, and depth in millimetres to the interface's
// depth pixel (millimetres shifted left by 3, player index 0).

#include <cstddef>
#include <cstdint>

namespace sorv::platform::devices {

// The largest depth the interface's 13 bits of millimetres hold.
inline constexpr std::uint16_t DepthMillimetresMax = 8191;

// rgb holds pixels * 3 bytes, bgra room for pixels * 4; alpha is 255.
void WidenRGBToBGRA(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* bgra);

// Readings above DepthMillimetresMax become 0, the interface's "no
// reading", as the device's own 0 already is.
void DepthMillimetresToPixels(const std::uint16_t* millimetres, std::size_t pixels, std::uint16_t* depth);

} // namespace sorv::platform::devices
