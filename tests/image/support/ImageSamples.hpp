/*
 * Makes repeatable test images from pixel coordinates or a fixed-seed generator, and compares two
 * images pixel by pixel. The comparisons return gtest assertion results that stop at the first
 * mismatch in row order and print its position and both colours through the stream operator
 * defined first.
 */
#pragma once
// Pictures and comparisons shared by the image tests.

#include "engine/image/Image.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace sorv {

// The casts to int make the channels print as numbers; a uint8 would print as a character.
inline std::ostream& operator<<(std::ostream& os, const Color& c)
{
    return os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

namespace test {

// Smooth gradients with a varying alpha: every channel differs between
// neighbours, so a swapped channel or a flipped row shows.
inline Image Gradient(uint32 width, uint32 height, bool opaque = false)
{
    Image image(width, height);
    for (uint32 y = 0; y < height; ++y)
    {
        for (uint32 x = 0; x < width; ++x)
        {
            // The divisors are at least 1, so a single row or column does not divide by zero.
            // Width 5 gives red 0, 63, 127, 191, 255; blue stays within 64 to 191 and a varying
            // alpha within 56 to 255.
            image[y][x] = Color(static_cast<uint8>(x * 255 / std::max(width - 1, 1u)),
                                static_cast<uint8>(y * 255 / std::max(height - 1, 1u)),
                                static_cast<uint8>((x + y) * 127 / std::max(width + height - 2, 1u) + 64),
                                opaque ? 255 : static_cast<uint8>(255 - (x * 7 + y * 3) % 200));
        }
    }
    return image;
}

// Pseudo-random pixels (fixed seed): no two neighbours alike.
inline Image Noise(uint32 width, uint32 height)
{
    Image image(width, height);
    uint32 state = 12345;
    for (Color& pixel : image)
    {
        // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on each run.
        state = state * 1103515245u + 12345u;
        pixel = Color(uint8(state >> 24), uint8(state >> 16), uint8(state >> 8), uint8(state >> 4));
    }
    return image;
}

// Alpha counts as well. The sizes are compared first because the loops index both images by the
// bounds of the first.
inline ::testing::AssertionResult SameImage(const Image& a, const Image& b)
{
    if (a.width() != b.width() || a.height() != b.height())
    {
        return ::testing::AssertionFailure()
               << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
    }
    for (uint32 y = 0; y < a.height(); ++y)
    {
        for (uint32 x = 0; x < a.width(); ++x)
        {
            if (!(a[y][x] == b[y][x]))
            {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << a[y][x] << " vs " << b[y][x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every channel (alpha only when checkAlpha) within tolerance.
inline ::testing::AssertionResult CloseImage(const Image& a, const Image& b, int tolerance, bool checkAlpha = true)
{
    if (a.width() != b.width() || a.height() != b.height())
    {
        return ::testing::AssertionFailure()
               << "sizes " << a.width() << "x" << a.height() << " and " << b.width() << "x" << b.height();
    }
    for (uint32 y = 0; y < a.height(); ++y)
    {
        for (uint32 x = 0; x < a.width(); ++x)
        {
            const Color p = a[y][x];
            const Color q = b[y][x];
            // The channels are subtracted as int, so a difference may be negative before abs.
            // Differences of 2, 3 and 0 make a worst of 3, which passes a tolerance of 3 and fails
            // one of 2.
            const int worst = std::max(
                {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), checkAlpha ? std::abs(p.a - q.a) : 0});
            if (worst > tolerance)
            {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << p << " vs " << q;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace test
} // namespace sorv
