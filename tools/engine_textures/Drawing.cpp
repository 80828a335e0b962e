/*
 * Fills square alpha pictures pixel by pixel: circles by counting samples inside the radius,
 * shadows by multiplying a horizontal and a vertical ramp. Both pass through SetAlpha, which turns
 * 0 to 1 into a byte.
 */
#include "tools/engine_textures/Drawing.hpp"

#include <algorithm>
#include <cmath>

namespace engine_textures {

namespace {

Picture Transparent(int side)
{
    Picture picture;
    picture.side = side;
    picture.alpha.assign(static_cast<std::size_t>(side) * side, 0);
    return picture;
}

void SetAlpha(Picture& picture, int x, int y, double alpha)
{
    const double clamped = std::clamp(alpha, 0.0, 1.0);
    picture.alpha[static_cast<std::size_t>(y) * picture.side + x] =
        static_cast<std::uint8_t>(std::lround(clamped * 255.0));
}

// The share of a pixel inside the circle, from a grid of samples.
double Coverage(int x, int y, double radius)
{
    constexpr int samples = 16;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy)
    {
        for (int sx = 0; sx < samples; ++sx)
        {
            // The radius is subtracted as the centre too, since the circle touches all four sides
            // of its square.
            const double dx = x + (sx + 0.5) / samples - radius;
            const double dy = y + (sy + 0.5) / samples - radius;
            if (dx * dx + dy * dy <= radius * radius)
            {
                ++inside;
            }
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

// 0 on the border pixel, 1 from the middle pixels on, smooth in between.
double Rise(int index, int side)
{
    const int fromBorder = std::min(index, side - 1 - index);
    // For side 8 the steps from the border are 0, 1, 2, 3 and the divisor is 3, so t reaches 1 on
    // the two middle pixels. A side below 4 would make the divisor 0 or negative.
    const double t = std::min(1.0, static_cast<double>(fromBorder) / (side / 2 - 1));
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

Picture Disc(int side)
{
    Picture picture = Transparent(side);
    const double radius = side / 2.0;
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            SetAlpha(picture, x, y, Coverage(x, y, radius));
        }
    }
    return picture;
}

Picture BoxShadow(int side)
{
    Picture picture = Transparent(side);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            // The product is 0 as soon as one axis is on the border, and it falls faster towards
            // the corners: for side 8, pixel (1, 1) gets about 0.26 * 0.26, alpha 17.
            SetAlpha(picture, x, y, Rise(x, side) * Rise(y, side));
        }
    }
    return picture;
}

} // namespace engine_textures
