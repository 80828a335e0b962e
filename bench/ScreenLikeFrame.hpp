#pragma once
// A 640 x 480 frame like a recorded screen: flat areas, a window with lines
// of text-like marks, a gradient, and a pointer that moves with the frame
// number.

#include "engine/image/Image.hpp"

namespace sorv::bench {

constexpr uint32 ScreenLikeWidth = 640;
constexpr uint32 ScreenLikeHeight = 480;

inline Image ScreenLikeFrame(int frame)
{
    Image image(ScreenLikeWidth, ScreenLikeHeight, Color(58, 110, 165));
    for (uint32 y = 40; y < 440; ++y)
    {
        for (uint32 x = 60; x < 580; ++x)
        {
            image[y][x] = y < 64 ? Color(30, 60, 120) : Color(240, 240, 240);
        }
    }
    // Lines of "text": short dark runs with grey edges.
    for (uint32 line = 0; line < 20; ++line)
    {
        const uint32 y0 = 80 + line * 16;
        for (uint32 y = y0; y < y0 + 9; ++y)
        {
            for (uint32 x = 80; x < 560; ++x)
            {
                const uint32 glyph = (x / 7 + line * 3) % 11;
                if (glyph < 6 && ((x + y) % 7) != 0)
                {
                    image[y][x] = (x % 7 == 0) ? Color(128, 128, 128) : Color(20, 20, 20);
                }
            }
        }
    }
    for (uint32 x = 60; x < 580; ++x)
    {
        const auto v = uint8((x - 60) * 255 / 519);
        for (uint32 y = 420; y < 436; ++y)
        {
            image[y][x] = Color(v, uint8(255 - v), 128);
        }
    }
    // Across the window and back to its start every 30 frames.
    const uint32 px = 100 + uint32(frame % 30) * 12;
    const uint32 py = 150 + uint32(frame % 30) * 5;
    for (uint32 y = py; y < py + 16; ++y)
    {
        for (uint32 x = px; x < px + 10 && x - px <= y - py; ++x)
        {
            image[y][x] = Color(255, 255, 255);
        }
    }
    return image;
}

} // namespace sorv::bench
