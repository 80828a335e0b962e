#pragma once
// The logical screen of a GIF on which its frames are composed: each frame
// drawn at its offset and clipped, its transparent index keeping what lies
// below, and afterwards its disposal applied (2 clears the frame's
// rectangle, 3 restores what it covered).

#include "engine/core/Color.hpp"
#include "engine/core/Types.hpp"
#include "engine/image/Image.hpp"

#include <array>
#include <vector>

namespace sorv::gif {

inline constexpr int32 DisposeToBackground = 2;
inline constexpr int32 DisposeToPrevious = 3;

struct FrameLayout
{
    int32 left = 0;
    int32 top = 0;
    uint32 width = 0;
    uint32 height = 0;
    int32 disposal = 0;
    // -1 when the frame has none.
    int32 transparentIndex = -1;
    // The colour table; indices past colourCount leave the pixel as it is.
    std::array<Color, 256> colours{};
    int32 colourCount = 0;
};

class GIFCanvas
{
public:
    // Starts fully transparent.
    GIFCanvas(uint32 width, uint32 height);

    void beginFrame(const FrameLayout& frame);
    // Row `row` of the frame, counted from its top in display order.
    void drawRow(uint32 row, const uint8* indices);
    // The screen as the current frame shows it.
    const Image& image() const { return m_image; }
    void endFrame();

private:
    // The frame's rectangle clipped to the screen, as first and past-last
    // columns and rows.
    struct Clip
    {
        uint32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    Image m_image;
    FrameLayout m_frame;
    Clip m_clip;
    std::vector<Color> m_saved;
};

} // namespace sorv::gif
