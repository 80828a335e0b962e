#pragma once
// Frames of Microsoft Video 1 ("msvc", 16-bit RGB 5:5:5) for our own AVI
// writer: 4 × 4 blocks from the bottom block row up, each written as the
// cheapest code whose squared error in 5-bit units stays within the
// quality's bound, ((10000 − quality) / 1000)² × ErrorScale: one colour,
// two, or eight. A block is skipped (kept as the last frame decoded it)
// while its error against the source is at most a quarter above that code's,
// so a moving picture is sent again before it trails and no frame falls
// more than about 1 dB below a key frame. So 10000 skips and fills only
// exact blocks, and lower qualities trade detail for bytes. The first frame
// and every KeyFrameInterval-th are key frames, without skips. Sides are
// padded to 4 with the last row and column.

#include "engine/image/Image.hpp"
#include "engine/media/MicrosoftVideo1Block.hpp"

#include <vector>

namespace sorv {

class MicrosoftVideo1Encoder
{
public:
    static constexpr int32 MaxQuality = 10000;
    // Tuned on the benchmark's screen-like moving clip: the largest scale at
    // which 4000 still shows it as well as libavcodec's encoder does (PSNR
    // 21.0 dB against 20.98, in 0.59 of the bytes of 10000), 6000 and 8000
    // between (0.68, 0.84). bench/README.md has the figures.
    static constexpr double ErrorScale = 128;
    // Half a second at 30 frames a second.
    static constexpr int32 KeyFrameInterval = 15;

    // Sides of at least 1; quality 0 to 10000.
    MicrosoftVideo1Encoder(int32 width, int32 height, int32 quality);

    int32 codedWidth() const { return m_codedWidth; }
    int32 codedHeight() const { return m_codedHeight; }

    // The frame (of the size given) as one packet into bytes; true when it
    // is a key frame.
    bool encode(const Image& frame, std::vector<uint8>& bytes);

private:
    video1::Block sourceBlock(const Image& frame, int32 blockX, int32 blockY) const;
    video1::Block& decodedBlock(int32 blockX, int32 blockY);

    int32 m_width;
    int32 m_height;
    int32 m_codedWidth;
    int32 m_codedHeight;
    uint32 m_bound;
    int64 m_frameCount = 0;
    // What a decoder holds after the last frame, block by block in coding
    // order.
    std::vector<video1::Block> m_decoded;
};

} // namespace sorv
