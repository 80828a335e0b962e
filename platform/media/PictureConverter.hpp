#pragma once
// Pictures between our top-down RGBA and a codec's pixel format, through
// swscale at one size. Going to a codec, a frame smaller than the coded
// size is padded with its last row and column, so the edge an encoder must
// add repeats the picture instead of showing black.

#include "platform/media/MediaObjects.hpp"
#include "platform/media/VideoFrames.hpp"

extern "C"
{
#include <libswscale/swscale.h>
}

#include <vector>

namespace sorv::platform::media {

struct ScalerFree
{
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;

// The least size that is a multiple of the given steps and not smaller.
int PaddedSide(int side, int step);

// frame (width × height) copied into padded (codedWidth × codedHeight,
// tightly packed RGBA), its last column and row repeated to the edges.
void PadFrame(const PixelView& frame, int codedWidth, int codedHeight, std::vector<std::uint8_t>& padded);

// RGBA frames into AVFrames of one pixel format and coded size.
class PictureToCodec
{
public:
    PictureToCodec(int width, int height, int codedWidth, int codedHeight, AVPixelFormat format);
    bool valid() const { return m_scaler && m_frame; }
    // The converted frame, owned here and reused; null on a failure.
    AVFrame* convert(const PixelView& frame);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_padded;
    ScalerPtr m_scaler;
    FramePtr m_frame;
};

// Decoded frames of any format and size into top-down RGBA. Full-range
// frames (JPEG's, MJPEG's) keep their full range.
class PictureToRGBA
{
public:
    bool convert(const AVFrame& frame, VideoFrame& out);

private:
    struct Source
    {
        AVPixelFormat format = AV_PIX_FMT_NONE;
        int width = 0;
        int height = 0;
        bool fullRange = false;

        bool operator==(const Source&) const = default;
    };

    ScalerPtr m_scaler;
    // What the scaler was last set up for.
    Source m_source;
};

} // namespace sorv::platform::media
