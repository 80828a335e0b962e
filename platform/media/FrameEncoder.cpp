// Single frames encoded for our own AVI writer, one packet a frame.
#include "platform/media/PictureConverter.hpp"

namespace sorv::platform::media {

namespace {

// What is fixed for a codec before it is opened: the encoder's library name, the pixel format it
// is fed, and the step its sides must keep.
struct FrameCodecTraits
{
    const char* encoder;
    AVPixelFormat format;
    // Sides the encoder takes are multiples of this.
    int step;
};

// Measured on libavcodec 5.1: Cinepak refuses sides that are not a multiple
// of 4; planar 4:2:0 needs even sides.
FrameCodecTraits FrameCodecTraitsOf(FrameCodec codec)
{
    switch (codec)
    {
    case FrameCodec::Cinepak:
        return {"cinepak", AV_PIX_FMT_RGB24, 4};
    case FrameCodec::PlanarYUV:
        break;
    }
    return {"rawvideo", AV_PIX_FMT_YUV420P, 2};
}

// Turns one picture into one FramePacket: m_pictures converts it to the encoder's size and format,
// the encoder takes it, and its output is gathered at once.
class LibraryFrameEncoder final : public FrameEncoder
{
public:
    // The converter is built from m_encoder, since the parameter has been moved from by then;
    // m_encoder must therefore stay declared before m_pictures.
    LibraryFrameEncoder(CodecContextPtr encoder, int width, int height)
        : m_encoder(std::move(encoder)),
          m_pictures(width, height, m_encoder->width, m_encoder->height, m_encoder->pix_fmt),
          m_packet(av_packet_alloc())
    {
    }

    bool valid() const { return m_pictures.valid() && m_packet; }
    int codedWidth() const override { return m_encoder->width; }
    int codedHeight() const override { return m_encoder->height; }

    bool encode(const PixelView& frame, FramePacket& packet) override
    {
        packet.bytes.clear();
        packet.key = false;
        AVFrame* picture = m_pictures.convert(frame);
        if (!picture)
        {
            return false;
        }
        // Counts frames in units of scale/rate seconds: with 1001 and 30000, frame 30 stands at
        // 1.001 s.
        picture->pts = m_next++;
        if (avcodec_send_frame(m_encoder.get(), picture) < 0)
        {
            return false;
        }
        for (;;)
        {
            // EAGAIN is the normal way out, once the encoder has nothing more for this picture;
            // bytes may then still be empty if it gave none. The encoder is never flushed here, so
            // the end code counts as a failure too.
            const int r = avcodec_receive_packet(m_encoder.get(), m_packet.get());
            if (r == AVERROR(EAGAIN))
            {
                return true;
            }
            if (r < 0)
            {
                return false;
            }
            // Appended, so that several packets for one picture still make a single one; it is a
            // key frame if any of them is.
            packet.bytes.insert(packet.bytes.end(), m_packet->data, m_packet->data + m_packet->size);
            packet.key = packet.key || (m_packet->flags & AV_PKT_FLAG_KEY) != 0;
            av_packet_unref(m_packet.get());
        }
    }

private:
    CodecContextPtr m_encoder;
    PictureToCodec m_pictures;
    PacketPtr m_packet;
    std::int64_t m_next = 0;
};

} // namespace

std::unique_ptr<FrameEncoder> OpenFrameEncoder(const FrameEncoderSettings& settings)
{
    const FrameCodecTraits traits = FrameCodecTraitsOf(settings.codec);
    const AVCodec* codec = avcodec_find_encoder_by_name(traits.encoder);
    if (!codec || settings.width < 1 || settings.height < 1 || settings.scale < 1 || settings.rate < 1)
    {
        return nullptr;
    }
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
    {
        return nullptr;
    }
    // The coded sides may be larger than those asked for, as a width of 318 is no multiple of
    // Cinepak's 4. Callers read the real ones from codedWidth and codedHeight.
    encoder->width = PaddedSide(settings.width, traits.step);
    encoder->height = PaddedSide(settings.height, traits.step);
    encoder->pix_fmt = traits.format;
    encoder->time_base = AVRational{settings.scale, settings.rate};
    encoder->framerate = AVRational{settings.rate, settings.scale};
    // One thread: the same frames make the same file on every machine.
    encoder->thread_count = 1;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0)
    {
        return nullptr;
    }
    auto frames = std::make_unique<LibraryFrameEncoder>(std::move(encoder), settings.width, settings.height);
    // The constructor cannot report a failed converter or packet, so this is asked before the
    // encoder is handed out.
    if (!frames->valid())
    {
        return nullptr;
    }
    return frames;
}

} // namespace sorv::platform::media
