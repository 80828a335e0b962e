#pragma once
// The picture the splash display tests embed as "/101": 400 x 300, its
// left half opaque red, the top right quarter fully transparent (green
// where its alpha is ignored), the bottom right quarter half transparent
// blue.

#include <array>
#include <cstdint>

namespace sorv::test {

inline constexpr int SplashPictureWidth = 400;
inline constexpr int SplashPictureHeight = 300;

// r, g, b, a
inline std::array<std::uint8_t, 4> SplashPicturePixel(int x, int y)
{
    if (x < SplashPictureWidth / 2)
    {
        return {255, 0, 0, 255};
    }
    if (y < SplashPictureHeight / 2)
    {
        return {0, 255, 0, 0};
    }
    return {0, 0, 255, 128};
}

} // namespace sorv::test
