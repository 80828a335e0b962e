#include "platform/media/PictureConverter.hpp"

extern "C"
{
#include <libavutil/imgutils.h>
}

#include <cstring>

namespace sorv::platform::media {

namespace {

// Exact for the RGB formats, and no scaling happens anywhere.
constexpr int ScalerFlags = SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;

} // namespace

int PaddedSide(int side, int step)
{
    return (side + step - 1) / step * step;
}

void PadFrame(const PixelView& frame, int codedWidth, int codedHeight, std::vector<std::uint8_t>& padded)
{
    const std::size_t rowBytes = static_cast<std::size_t>(codedWidth) * 4;
    padded.resize(rowBytes * static_cast<std::size_t>(codedHeight));
    for (int y = 0; y < codedHeight; ++y)
    {
        const std::uint8_t* source = frame.rgba + (y < frame.height ? y : frame.height - 1) * frame.stride;
        std::uint8_t* row = padded.data() + static_cast<std::size_t>(y) * rowBytes;
        std::memcpy(row, source, static_cast<std::size_t>(frame.width) * 4);
        for (int x = frame.width; x < codedWidth; ++x)
        {
            std::memcpy(row + static_cast<std::size_t>(x) * 4, source + static_cast<std::size_t>(frame.width - 1) * 4,
                        4);
        }
    }
}

PictureToCodec::PictureToCodec(int width, int height, int codedWidth, int codedHeight, AVPixelFormat format)
    : m_width(width), m_height(height),
      m_scaler(sws_getContext(codedWidth, codedHeight, AV_PIX_FMT_RGBA, codedWidth, codedHeight, format, ScalerFlags,
                              nullptr, nullptr, nullptr)),
      m_frame(av_frame_alloc())
{
    if (!m_frame)
    {
        return;
    }
    m_frame->format = format;
    m_frame->width = codedWidth;
    m_frame->height = codedHeight;
    if (av_frame_get_buffer(m_frame.get(), 0) < 0)
    {
        m_frame.reset();
    }
}

AVFrame* PictureToCodec::convert(const PixelView& frame)
{
    if (!valid() || frame.width != m_width || frame.height != m_height || !frame.rgba)
    {
        return nullptr;
    }
    // An encoder may still hold the last frame's buffer.
    if (av_frame_make_writable(m_frame.get()) < 0)
    {
        return nullptr;
    }
    const std::uint8_t* source = frame.rgba;
    int stride = static_cast<int>(frame.stride);
    if (m_frame->width != m_width || m_frame->height != m_height)
    {
        PadFrame(frame, m_frame->width, m_frame->height, m_padded);
        source = m_padded.data();
        stride = m_frame->width * 4;
    }
    const std::uint8_t* planes[1] = {source};
    const int strides[1] = {stride};
    if (sws_scale(m_scaler.get(), planes, strides, 0, m_frame->height, m_frame->data, m_frame->linesize) !=
        m_frame->height)
    {
        return nullptr;
    }
    return m_frame.get();
}

bool PictureToRGBA::convert(const AVFrame& frame, VideoFrame& out)
{
    if (frame.width <= 0 || frame.height <= 0 || frame.format < 0)
    {
        return false;
    }
    // The cached context is freed by the call when it cannot be reused.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height,
                                        static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                        AV_PIX_FMT_RGBA, ScalerFlags, nullptr, nullptr, nullptr));
    if (!m_scaler)
    {
        return false;
    }
    out.width = frame.width;
    out.height = frame.height;
    out.rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
    std::uint8_t* planes[1] = {out.rgba.data()};
    const int strides[1] = {frame.width * 4};
    return sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) == frame.height;
}

} // namespace sorv::platform::media
