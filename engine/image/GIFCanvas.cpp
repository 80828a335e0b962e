/*
 * Composes GIF frames on one screen image. For each frame call beginFrame, drawRow for its rows
 * and then endFrame: beginFrame sets the clip and the saved pixels that the other two use, and
 * holds them for one frame only.
 */
#include "engine/image/GIFCanvas.hpp"

#include <algorithm>

namespace sorv::gif {

GIFCanvas::GIFCanvas(uint32 width, uint32 height) : m_image(width, height)
{
}

void GIFCanvas::beginFrame(const FrameLayout& frame)
{
    m_frame = frame;
    const auto clamp = [](int64 value, uint32 limit)
    { return static_cast<uint32>(std::clamp<int64>(value, 0, limit)); };
    // Left 90 and width 20 on a screen 100 wide give columns 90 to 99; the 64-bit sum cannot wrap.
    m_clip.x0 = clamp(frame.left, m_image.width());
    m_clip.y0 = clamp(frame.top, m_image.height());
    m_clip.x1 = clamp(int64{frame.left} + frame.width, m_image.width());
    m_clip.y1 = clamp(int64{frame.top} + frame.height, m_image.height());
    m_saved.clear();
    if (frame.disposal == DisposeToPrevious)
    {
        // Saved before drawing, as the rows are drawn straight onto the screen.
        for (uint32 y = m_clip.y0; y < m_clip.y1; ++y)
        {
            m_saved.insert(m_saved.end(), m_image[y] + m_clip.x0, m_image[y] + m_clip.x1);
        }
    }
}

void GIFCanvas::drawRow(uint32 row, const uint8* indices)
{
    const int64 y = int64{m_frame.top} + row;
    if (y < m_clip.y0 || y >= m_clip.y1)
    {
        return;
    }
    Color* out = m_image[static_cast<uint32>(y)];
    for (uint32 x = m_clip.x0; x < m_clip.x1; ++x)
    {
        // With left at -5, column 0 takes indices[5], so the part cut off is skipped.
        const uint8 index = indices[x - m_frame.left];
        if (index != m_frame.transparentIndex && index < m_frame.colourCount)
        {
            out[x] = m_frame.colours[index];
        }
    }
}

void GIFCanvas::endFrame()
{
    if (m_frame.disposal == DisposeToBackground)
    {
        for (uint32 y = m_clip.y0; y < m_clip.y1; ++y)
        {
            std::fill(m_image[y] + m_clip.x0, m_image[y] + m_clip.x1, Color(0, 0, 0, 0));
        }
    }
    else if (m_frame.disposal == DisposeToPrevious)
    {
        const uint32 width = m_clip.x1 - m_clip.x0;
        for (uint32 y = m_clip.y0; y < m_clip.y1; ++y)
        {
            std::copy_n(m_saved.begin() + std::ptrdiff_t(y - m_clip.y0) * width, width, m_image[y] + m_clip.x0);
        }
    }
}

} // namespace sorv::gif
