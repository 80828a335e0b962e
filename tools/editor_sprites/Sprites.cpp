/*
 * Draws the sprite sheets in memory. A shape only answers whether a point lies inside it; Coverage
 * turns that into a share for each pixel, and Paint uses the share to blend a colour over what the
 * sheet already holds. Smooth edges therefore need no code in the shapes, and the order of the
 * Paint calls decides what lies on top. Shapes work in the coordinates of their region, and Paint
 * adds the region's corner when it looks up a pixel.
 */
#include "tools/editor_sprites/Sprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace editor_sprites {

namespace {

struct Colour
{
    std::uint8_t r, g, b;
};

// A shape as a test of a point in its region's own coordinates.
using Shape = std::function<bool(double x, double y)>;

struct Region
{
    int x, y, w, h;
};

RGBAPicture Clear(int width, int height)
{
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
}

// The share of pixel (px, py) inside the shape, from a grid of samples.
double Coverage(const Shape& shape, int px, int py)
{
    constexpr int samples = 8;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy)
    {
        for (int sx = 0; sx < samples; ++sx)
        {
            // The half step puts each sample in the middle of its cell, so the grid is not biased
            // towards one side. A pixel with 32 of its 64 samples inside counts as 0.5.
            if (shape(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples))
            {
                ++inside;
            }
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

// Paints the shape over what the region holds, inside its border pixel.
void Paint(RGBAPicture& picture, const Region& region, const Shape& shape, Colour colour)
{
    // A region 48 high paints rows 1 to 46. A shape that reaches further is cut off there and does
    // not spill into the neighbouring region.
    for (int y = 1; y < region.h - 1; ++y)
    {
        for (int x = 1; x < region.w - 1; ++x)
        {
            const double cover = Coverage(shape, x, y);
            // Besides saving work, this keeps alpha above 0, which the division in mix needs.
            if (cover <= 0.0)
            {
                continue;
            }
            // For pixel (1, 1) of the region at (48, 0) in a sheet 256 wide, this is (1 * 256 + 48
            // + 1) * 4 = byte 1220.
            std::uint8_t* p =
                &picture.rgba[(static_cast<std::size_t>(region.y + y) * picture.width + region.x + x) * 4];
            const double below = p[3] / 255.0;
            const double alpha = cover + below * (1.0 - cover);
            const auto mix = [&](std::uint8_t over, std::uint8_t under)
            {
                // The colours are stored without alpha multiplied in, hence the division. Red 240
                // at cover 0.5 over a clear pixel gives 240 * 0.5 / 0.5 = 240 with alpha 128, so
                // edges are not darkened.
                const double value = (over * cover + under * below * (1.0 - cover)) / alpha;
                return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
            };
            p[0] = mix(colour.r, p[0]);
            p[1] = mix(colour.g, p[1]);
            p[2] = mix(colour.b, p[2]);
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0));
        }
    }
}

Shape Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape RoundedSquare(double cx, double cy, double half, double corner)
{
    return [=](double x, double y)
    {
        // Measures how far the point lies outside an inner square, 13 to each side for half 20 and
        // corner 7. The point (20, 0) from the centre gives 7 and is just inside; (20, 20) gives
        // 49 + 49, more than 49, and is cut by the rounding.
        const double dx = std::max(std::abs(x - cx) - (half - corner), 0.0);
        const double dy = std::max(std::abs(y - cy) - (half - corner), 0.0);
        return dx * dx + dy * dy <= corner * corner;
    };
}

Shape Diamond(double cx, double cy, double half)
{
    return [=](double x, double y) { return std::abs(x - cx) + std::abs(y - cy) <= half; };
}

// An arrow along x: a triangular head at the tip and a shaft behind it.
// direction -1 points left, +1 right.
Shape Arrow(double cx, double cy, double halfLength, double halfHeight, int direction)
{
    return [=](double x, double y)
    {
        // Multiplying by the direction mirrors the point, so both arrows share the code below.
        const double along = (x - cx) * direction; // -halfLength (tail) .. +halfLength (tip)
        const double across = std::abs(y - cy);
        const double headStart = halfLength * 0.1;
        if (along > halfLength || along < -halfLength)
        {
            return false;
        }
        if (along >= headStart)
        {
            // The head narrows in a straight line from the full half height at headStart to 0 at
            // the tip. With half length 27 and half height 21 it starts at 2.7, behind which the
            // shaft is 9.45 to each side.
            return across <= halfHeight * (halfLength - along) / (halfLength - headStart);
        }
        return across <= halfHeight * 0.45;
    };
}

Shape Triangle(double left, double top, double right, double bottom)
{
    return [=](double x, double y)
    {
        if (x < left || x > right)
        {
            return false;
        }
        // Points right: the full height stands at the left edge and shrinks to 0 at the right one.
        // The play icon has half height 11 at x = 8 and 0 at x = 27. The two edges must differ, as
        // their distance is a divisor.
        const double half = (bottom - top) / 2 * (right - x) / (right - left);
        return std::abs(y - (top + bottom) / 2) <= half;
    };
}

Shape Bar(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

constexpr Colour LightCentre{248, 248, 240};

// A mark in its colour with the light centre under the digit.
void Mark(RGBAPicture& sheet, const Region& region, const Shape& shape, Colour colour)
{
    Paint(sheet, region, shape, colour);
    // Has to follow the shape, or the shape would cover it. The middle of the region is also the
    // centre the note shapes are given: 24 of 48, or 30 of 60.
    Paint(sheet, region, Disc(region.w / 2.0, region.h / 2.0, 9.0), LightCentre);
}

} // namespace

RGBAPicture NoteSheet()
{
    RGBAPicture sheet = Clear(256, 128);
    Mark(sheet, {0, 0, 48, 48}, Disc(24, 24, 21), {240, 80, 90});
    Mark(sheet, {48, 0, 48, 48}, RoundedSquare(24, 24, 20, 7), {250, 200, 40});
    Mark(sheet, {96, 0, 48, 48}, Diamond(24, 24, 22), {60, 200, 110});
    Mark(sheet, {0, 48, 60, 48}, Arrow(30, 24, 27, 21, -1), {200, 80, 230});
    Mark(sheet, {60, 48, 60, 48}, Arrow(30, 24, 27, 21, +1), {60, 130, 250});
    return sheet;
}

RGBAPicture TransportIcons()
{
    RGBAPicture icons = Clear(64, 32);
    constexpr Colour white{255, 255, 255};
    Paint(icons, {0, 0, 32, 32}, Triangle(8, 5, 27, 27), white);
    // The two bars mirror each other around x = 16. Their edges lie on whole pixels, so they come
    // out without soft borders.
    Paint(icons, {32, 0, 32, 32}, Bar(8, 6, 13, 26), white);
    Paint(icons, {32, 0, 32, 32}, Bar(19, 6, 24, 26), white);
    return icons;
}

} // namespace editor_sprites
