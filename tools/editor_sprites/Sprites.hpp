#pragma once
// The editor's sprite sheets, drawn as RGBA pictures: the note marks
// (resource 2000) and the transport icons (resource 2001).

#include <cstdint>
#include <vector>

namespace editor_sprites {

struct RGBAPicture
{
    int width = 0;
    int height = 0;
    // width x height pixels of r, g, b, a, row after row from the top.
    std::vector<std::uint8_t> rgba;
};

// 256 x 128, clear but for the five note marks in their regions: tap
// (0, 0, 48, 48) a disc, long (48, 0, 48, 48) a rounded square, slide
// (96, 0, 48, 48) a diamond, flick left (0, 48, 60, 48) and flick right
// (60, 48, 60, 48) arrows pointing their way; each in its own colour with a
// light centre for the black start-lane digit drawn over it, and a clear
// border pixel around it, as the regions touch.
RGBAPicture NoteSheet();

// 64 x 32: a play triangle in (0, 0, 32, 32), pause bars in (32, 0, 32, 32).
RGBAPicture TransportIcons();

} // namespace editor_sprites
