#pragma once
// The engine textures' pictures: white squares whose alpha carries the
// shape.

#include <cstdint>
#include <vector>

namespace engine_textures {

struct Picture
{
    int side = 0;
    // side x side alpha values, row after row from the top.
    std::vector<std::uint8_t> alpha;
};

// A disc filling the square, its edge antialiased by the pixels' coverage.
Picture Disc(int side);

// Alpha rising smoothly from 0 on the border pixels to 255 in the middle,
// along both axes.
Picture BoxShadow(int side);

} // namespace engine_textures
