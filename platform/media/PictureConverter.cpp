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

// The JPEG formats as the plain ones they are at full range: swscale takes
// them so only with a warning, and makes its cached context anew for each
// frame of them.
AVPixelFormat PlainFormat(AVPixelFormat format)
{
    switch (format)
    {
    case AV_PIX_FMT_YUVJ420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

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
    const auto format = static_cast<AVPixelFormat>(frame.format);
    const AVPixelFormat plain = PlainFormat(format);
    const Source source{plain, frame.width, frame.height, plain != format || frame.color_range == AVCOL_RANGE_JPEG};
    // The cached context is freed by the call when it cannot be reused; it
    // is reused exactly while the format and size stay.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), frame.width, frame.height, plain, frame.width, frame.height,
                                        AV_PIX_FMT_RGBA, ScalerFlags, nullptr, nullptr, nullptr));
    if (!m_scaler)
    {
        m_source = {};
        return false;
    }
    if (source != m_source)
    {
        // BT.601 coefficients both ways, as the context has them by default;
        // RGB output is always full range.
        const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
        sws_setColorspaceDetails(m_scaler.get(), coefficients, source.fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16,
                                 1 << 16);
        m_source = source;
    }
    out.width = frame.width;
    out.height = frame.height;
    out.rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
    std::uint8_t* planes[1] = {out.rgba.data()};
    const int strides[1] = {frame.width * 4};
    return sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) == frame.height;
}

} // namespace sorv::platform::media
