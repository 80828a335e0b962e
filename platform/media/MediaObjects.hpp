/*
 * Wraps FFmpeg's C allocations in unique_ptr aliases with stateless deleters, and its channel
 * layout in a class with value semantics. Input and output contexts are the same C type but need
 * different release calls, hence two aliases that must not be mixed up. A custom IO context is not
 * released with the format context that uses it, so it needs an owner of its own that outlives
 * that context.
 */
#pragma once
// Owners of the library's objects, each freed by its own function on every
// path.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace sorv::platform::media {

struct InputContextFree
{
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct OutputContextFree
{
    void operator()(AVFormatContext* c) const { avformat_free_context(c); }
};
struct CodecContextFree
{
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree
{
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree
{
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ResamplerFree
{
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoFree
{
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
// The context and the buffer it was given (which the library may have
// replaced) go together.
struct IOContextFree
{
    void operator()(AVIOContext* io) const
    {
        if (io)
        {
            // avio_context_free leaves the buffer alone, so it is freed first, while io can still
            // name it.
            av_freep(&io->buffer);
        }
        avio_context_free(&io);
    }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextFree>;
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextFree>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FifoFree>;
using IOContextPtr = std::unique_ptr<AVIOContext, IOContextFree>;

// Channel layouts own memory for custom orders; this frees it.
class ChannelLayout
{
public:
    ChannelLayout() = default;
    explicit ChannelLayout(int channels) { av_channel_layout_default(&m_layout, channels); }
    // Also converts implicitly, so a plain library layout can be passed where a ChannelLayout is
    // wanted.
    ChannelLayout(const AVChannelLayout& other) { av_channel_layout_copy(&m_layout, &other); }
    ~ChannelLayout() { av_channel_layout_uninit(&m_layout); }
    ChannelLayout(const ChannelLayout& other) : ChannelLayout(other.m_layout) {}
    ChannelLayout& operator=(const ChannelLayout& other)
    {
        // av_channel_layout_copy clears its destination first, so copying onto itself would lose
        // the layout.
        if (this != &other)
        {
            av_channel_layout_copy(&m_layout, &other.m_layout);
        }
        return *this;
    }
    const AVChannelLayout* get() const { return &m_layout; }
    AVChannelLayout* get() { return &m_layout; }
    int channels() const { return m_layout.nb_channels; }
    bool operator==(const ChannelLayout& other) const
    {
        // The compare gives 0 for equal, 1 for different and a negative error; an error counts as
        // unequal.
        return av_channel_layout_compare(&m_layout, &other.m_layout) == 0;
    }

private:
    // Zeroed because the copy and the default setter must not meet an indeterminate layout.
    AVChannelLayout m_layout{};
};

} // namespace sorv::platform::media
