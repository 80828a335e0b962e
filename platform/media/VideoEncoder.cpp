// Video encoded and muxed into a container, written through our byte sink.
#include "platform/media/ByteIO.hpp"
#include "platform/media/PictureConverter.hpp"

extern "C"
{
#include <libavutil/opt.h>
}

namespace sorv::platform::media {

namespace {

// What sets one codec apart when it is opened: the library's encoder name and the steps its coded
// sides are padded to. With steps of 2 and 2 a 641 by 481 picture is coded as 642 by 482; with 2
// and 1 it keeps its 481 rows.
struct VideoCodecTraits
{
    // Null: no encoder of it is here.
    const char* encoder;
    int widthStep;
    int heightStep;
};

// Measured on libavcodec 5.1: libx264 refuses odd sides in 4:2:0, the
// Windows Media encoders an odd width.
VideoCodecTraits VideoCodecTraitsOf(VideoCodec codec)
{
    switch (codec)
    {
    case VideoCodec::H264:
        return {"libx264", 2, 2};
    case VideoCodec::WindowsMedia1:
        return {"wmv1", 2, 1};
    case VideoCodec::WindowsMedia2:
        return {"wmv2", 2, 1};
    case VideoCodec::WindowsMedia3:
    case VideoCodec::WindowsMediaAdvanced:
        break;
    }
    return {nullptr, 1, 1};
}

const char* MuxerOf(VideoContainer container)
{
    switch (container)
    {
    case VideoContainer::MP4:
        return "mp4";
    case VideoContainer::QuickTime:
        return "mov";
    case VideoContainer::ASF:
        break;
    }
    return "asf";
}

// Owns an opened encoder and a container whose header is already written. A frame is converted,
// sent to the encoder, and the packets ready by then are muxed at once; finish() flushes the rest
// and closes the container.
class MuxedVideoEncoder final : public VideoEncoder
{
public:
    // The coded size and pixel format are read from m_encoder, as the parameter has been moved
    // from by then. This relies on m_encoder being declared before m_pictures.
    MuxedVideoEncoder(IOContextPtr io, OutputContextPtr container, CodecContextPtr encoder, AVStream& stream, int width,
                      int height)
        : m_io(std::move(io)), m_container(std::move(container)), m_encoder(std::move(encoder)), m_stream(stream),
          m_pictures(width, height, m_encoder->width, m_encoder->height, m_encoder->pix_fmt),
          m_packet(av_packet_alloc())
    {
    }

    bool valid() const { return m_pictures.valid() && m_packet; }

    bool writeFrame(const PixelView& frame, std::int64_t pts) override
    {
        // Stamps may leave gaps but not repeat or go back: after 5, m_next is 6, so 5 is refused
        // and 9 is taken. Negative stamps are refused from the start.
        if (m_finished || pts < m_next)
        {
            return false;
        }
        AVFrame* picture = m_pictures.convert(frame);
        if (!picture)
        {
            return false;
        }
        picture->pts = pts;
        // Taking out all ready packets after each send keeps the encoder free to accept the next
        // frame.
        if (avcodec_send_frame(m_encoder.get(), picture) < 0 || !drain())
        {
            m_failed = true;
            return false;
        }
        m_next = pts + 1;
        return true;
    }

    bool finish() override
    {
        if (m_finished)
        {
            return false;
        }
        // Set before any work, so that a second call cannot write another trailer even when this
        // one fails, and later frames are refused.
        m_finished = true;
        // A null frame tells the encoder that no more input comes; drain() then collects the
        // packets it was still holding back.
        const bool drained = avcodec_send_frame(m_encoder.get(), nullptr) >= 0 && drain();
        // Its own statement, so the trailer is written even when draining failed.
        const bool trailer = av_write_trailer(m_container.get()) >= 0;
        // Flushed before the error is read, because a failed write of the last buffered bytes
        // shows only afterwards.
        avio_flush(m_io.get());
        return drained && trailer && !m_failed && m_io->error >= 0;
    }

private:
    bool drain()
    {
        for (;;)
        {
            // EAGAIN means the encoder wants another frame, EOF that its flush is complete; both
            // end the loop as a success.
            const int r = avcodec_receive_packet(m_encoder.get(), m_packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            {
                return true;
            }
            if (r < 0)
            {
                return false;
            }
            // The muxer may have changed the stream's time base while writing the header. From
            // 1/30 to 1/15360, stamp 3 becomes 1536.
            av_packet_rescale_ts(m_packet.get(), m_encoder->time_base, m_stream.time_base);
            m_packet->stream_index = m_stream.index;
            // The muxer takes the packet's reference, also on failure.
            if (av_interleaved_write_frame(m_container.get(), m_packet.get()) < 0)
            {
                return false;
            }
        }
    }

    // The sink's context outlives the muxer's, which may still write to it
    // while it is freed.
    IOContextPtr m_io;
    OutputContextPtr m_container;
    CodecContextPtr m_encoder;
    // Belongs to m_container and is valid as long as that lives.
    AVStream& m_stream;
    PictureToCodec m_pictures;
    PacketPtr m_packet;
    // The least stamp the next frame may have.
    std::int64_t m_next = 0;
    // Keeps a failed send or mux of an earlier frame until finish() reports it.
    bool m_failed = false;
    bool m_finished = false;
};

// Null when the encoder cannot be allocated or refuses the settings. The fields have to be set
// before avcodec_open2, which reads them.
CodecContextPtr OpenEncoder(const AVCodec& codec, const VideoCodecTraits& traits, const VideoEncoderSettings& settings,
                            bool globalHeader)
{
    CodecContextPtr encoder(avcodec_alloc_context3(&codec));
    if (!encoder)
    {
        return nullptr;
    }
    encoder->width = PaddedSide(settings.width, traits.widthStep);
    encoder->height = PaddedSide(settings.height, traits.heightStep);
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // The inverse of the frame rate: with rate 30000 and scale 1001 a tick lasts 1001/30000 s, so
    // stamp 30 lies at 1.001 s.
    encoder->time_base = AVRational{settings.scale, settings.rate};
    encoder->framerate = AVRational{settings.rate, settings.scale};
    encoder->sample_aspect_ratio = AVRational{1, 1};
    encoder->bit_rate = settings.bitRate;
    if (globalHeader)
    {
        // Such containers keep the codec's headers in their own header; the flag makes the encoder
        // put them in its extradata, which is copied to the stream later.
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (settings.codec == VideoCodec::H264)
    {
        // The default preset halves the frame rate a recording can keep.
        av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    }
    else
    {
        encoder->thread_count = 1;
    }
    if (avcodec_open2(encoder.get(), &codec, nullptr) < 0)
    {
        return nullptr;
    }
    return encoder;
}

} // namespace

// The order of the checks decides the status: a codec without an encoder answers NoEncoder even if
// the size is bad too. Locals own what was made so far, so an early return frees it, the container
// before the io it writes to.
OpenedVideoEncoder OpenVideoEncoder(const VideoEncoderSettings& settings, ByteOutput& output)
{
    using Status = VideoEncoderStatus;
    const VideoCodecTraits traits = VideoCodecTraitsOf(settings.codec);
    const AVCodec* codec = traits.encoder ? avcodec_find_encoder_by_name(traits.encoder) : nullptr;
    if (!codec)
    {
        return {nullptr, Status::NoEncoder};
    }
    const AVOutputFormat* muxer = av_guess_format(MuxerOf(settings.container), nullptr, nullptr);
    if (!muxer || settings.width < 1 || settings.height < 1 || settings.scale < 1 || settings.rate < 1)
    {
        return {nullptr, Status::Failed};
    }
    // Only 0 is a refusal; a negative answer means the muxer cannot tell, and is let through.
    if (avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) == 0)
    {
        return {nullptr, Status::ContainerRefused};
    }
    CodecContextPtr encoder = OpenEncoder(*codec, traits, settings, (muxer->flags & AVFMT_GLOBALHEADER) != 0);
    // Stays null without an encoder, so the one test below covers both failures.
    IOContextPtr io = encoder ? MakeOutputIO(output) : nullptr;
    AVFormatContext* raw = nullptr;
    if (!io || avformat_alloc_output_context2(&raw, muxer, nullptr, nullptr) < 0 || !raw)
    {
        return {nullptr, Status::Failed};
    }
    OutputContextPtr container(raw);
    AVStream* stream = avformat_new_stream(container.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
    {
        return {nullptr, Status::Failed};
    }
    // A wish only: writing the header may replace it, hence the rescaling of each packet.
    stream->time_base = encoder->time_base;
    stream->avg_frame_rate = encoder->framerate;
    // Set before the header, which is already written through it.
    container->pb = io.get();
    if (avformat_write_header(container.get(), nullptr) < 0)
    {
        return {nullptr, Status::Failed};
    }
    // Moving the owners leaves the container itself in place, so the stream reference stays good.
    // The picture size passed is the unpadded one.
    auto video = std::make_unique<MuxedVideoEncoder>(std::move(io), std::move(container), std::move(encoder), *stream,
                                                     settings.width, settings.height);
    if (!video->valid())
    {
        return {nullptr, Status::Failed};
    }
    return {std::move(video), Status::Opened};
}

} // namespace sorv::platform::media
