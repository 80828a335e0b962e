// A media file opened for playback: its first video stream as top-down
// RGBA frames and its first audio stream as 16-bit stereo, each read in its
// own order while the demuxer interleaves them.
#include "platform/media/ByteIO.hpp"
#include "platform/media/DecoderSetup.hpp"
#include "platform/media/PictureConverter.hpp"
#include "platform/media/StereoConverter.hpp"

#include <deque>
#include <optional>

namespace sorv::platform::media {

namespace {

// Packets of the stream not asked for wait here; a file that interleaves
// worse than this loses the oldest (a frame or two of sound), never memory.
constexpr std::size_t MaxQueuedPackets = 512;

// One stream's decoder, fed from its queue of packets.
struct StreamDecoder
{
    // Stays -1 while there is no decoder, so no packet's stream index matches it.
    int index = -1;
    CodecContextPtr decoder;
    std::deque<PacketPtr> queue;
    // Set once the decoder was told that no more packets come; it is not fed again until reset().
    bool flushed = false;

    void reset()
    {
        queue.clear();
        flushed = false;
        if (decoder)
        {
            // Drops the decoder's buffered frames and ends its draining state, so it takes packets
            // again after a seek.
            avcodec_flush_buffers(decoder.get());
        }
    }
};

// A pull-style session: nextVideoFrame and nextAudio each go through receive(), which feeds the
// stream's decoder from nextPacket(), and that reads the file and queues what belongs to the other
// stream. Both paths share m_frame, m_packet and the demuxer, so calls must not overlap. setUp()
// has to succeed before anything else is called.
class LibraryPlayback final : public PlaybackSession
{
public:
    LibraryPlayback(IOContextPtr io, InputContextPtr container)
        : m_io(std::move(io)), m_container(std::move(container)), m_frame(av_frame_alloc()), m_packet(av_packet_alloc())
    {
    }

    bool setUp()
    {
        if (!m_frame || !m_packet)
        {
            return false;
        }
        const int video = av_find_best_stream(m_container.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const int audio = FirstAudioStream(*m_container);
        for (unsigned i = 0; i < m_container->nb_streams; ++i)
        {
            // Everything is discarded first; open() turns back on just the streams that got a
            // decoder, so the demuxer can skip the rest.
            m_container->streams[i]->discard = AVDISCARD_ALL;
        }
        open(m_video, video);
        open(m_audio, audio);
        if (m_video.decoder)
        {
            m_info.hasVideo = true;
            m_info.width = m_video.decoder->width;
            m_info.height = m_video.decoder->height;
        }
        if (m_audio.decoder && m_audio.decoder->sample_rate > 0)
        {
            m_info.hasAudio = true;
            m_info.audioRate = m_audio.decoder->sample_rate;
            m_stereo.emplace(m_info.audioRate);
        }
        else
        {
            // Without a sample rate no converter can be set up. The fresh value frees the decoder
            // and puts the index back to -1, so this stream's packets are no longer queued.
            m_audio = StreamDecoder();
        }
        // Also rules out AV_NOPTS_VALUE, which is negative. 2500000 units give 2.5 seconds.
        if (m_container->duration > 0)
        {
            m_info.duration = static_cast<double>(m_container->duration) / AV_TIME_BASE;
        }
        return m_info.hasVideo || m_info.hasAudio;
    }

    PlaybackInfo info() const override { return m_info; }

    bool nextVideoFrame(VideoFrame& frame) override
    {
        if (!m_video.decoder || !receive(m_video))
        {
            return false;
        }
        const AVStream& stream = *m_container->streams[m_video.index];
        const std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        const std::int64_t pts = m_frame->best_effort_timestamp;
        // Seconds from the stream's own start: with a time base of 1/90000, a start of 9000 and a
        // timestamp of 99000, the frame is at 1.0. A frame without a timestamp gets 0.
        frame.time = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts - start) * av_q2d(stream.time_base);
        const bool converted = m_pictures.convert(*m_frame, frame);
        av_frame_unref(m_frame.get());
        return converted;
    }

    bool nextAudio(std::vector<std::int16_t>& samples) override
    {
        samples.clear();
        // A frame may yield no samples yet, which is not the end, so decoding goes on until some
        // come out.
        while (m_audio.decoder && samples.empty())
        {
            if (!receive(m_audio))
            {
                // At the stream's end the converter gives up what it still holds as a last block;
                // when nothing is left the result is false.
                return m_stereo && m_stereo->drain(samples) && !samples.empty();
            }
            const bool converted = m_stereo->convert(*m_frame, samples);
            av_frame_unref(m_frame.get());
            if (!converted)
            {
                return false;
            }
        }
        return !samples.empty();
    }

    bool rewind() override
    {
        m_video.reset();
        m_audio.reset();
        m_ended = false;
        if (m_info.hasAudio)
        {
            // A new converter, so that no samples from before the rewind are left in it.
            m_stereo.emplace(m_info.audioRate);
        }
        // With stream -1 the target is in AV_TIME_BASE units, as the container's start_time is.
        // The backward flag allows landing on a key frame before it.
        if (av_seek_frame(m_container.get(), -1,
                          m_container->start_time == AV_NOPTS_VALUE ? 0 : m_container->start_time,
                          AVSEEK_FLAG_BACKWARD) >= 0)
        {
            return true;
        }
        // When seeking by time fails, going to byte 0 is tried instead.
        return avformat_seek_file(m_container.get(), -1, 0, 0, 0, AVSEEK_FLAG_BYTE) >= 0;
    }

private:
    void open(StreamDecoder& stream, int index)
    {
        if (index < 0)
        {
            return;
        }
        stream.decoder = OpenDecoder(*m_container->streams[index], PlaybackCodecWhitelist);
        if (stream.decoder)
        {
            stream.index = index;
            m_container->streams[index]->discard = AVDISCARD_DEFAULT;
        }
    }

    // The stream's next decoded frame into m_frame; false at its end.
    bool receive(StreamDecoder& stream)
    {
        for (;;)
        {
            // Frames are taken before a packet is sent, as one packet may give several frames or
            // none.
            const int r = avcodec_receive_frame(stream.decoder.get(), m_frame.get());
            if (r >= 0)
            {
                return true;
            }
            // Only "needs more input" and damaged data lead on to another packet. After the flush
            // even these end the stream, since nothing is left to send and the loop would not
            // finish.
            if (r == AVERROR_EOF || (r != AVERROR(EAGAIN) && r != AVERROR_INVALIDDATA) || stream.flushed)
            {
                return false;
            }
            PacketPtr packet = nextPacket(stream);
            // A damaged packet is passed over; the decoder picks up at the
            // next one.
            const int sent = avcodec_send_packet(stream.decoder.get(), packet.get());
            // Sending null starts draining, which brings out the frames the decoder held back for
            // reordering or delay.
            if (!packet)
            {
                stream.flushed = true;
            }
            if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
            {
                return false;
            }
        }
    }

    // The stream's next packet; null at the end of the file.
    PacketPtr nextPacket(StreamDecoder& stream)
    {
        // Reads on until this stream has a packet, however many of the other stream's are queued
        // on the way.
        while (stream.queue.empty() && !m_ended)
        {
            if (av_read_frame(m_container.get(), m_packet.get()) < 0)
            {
                // A read error counts as the end too, and stays so until rewind(); packets already
                // queued are still handed out.
                m_ended = true;
                break;
            }
            StreamDecoder* owner = m_packet->stream_index == m_video.index   ? &m_video
                                   : m_packet->stream_index == m_audio.index ? &m_audio
                                                                             : nullptr;
            // The clone is a reference of its own, so m_packet can be reused for the next read.
            // Packets of other streams, and failed clones, are skipped.
            PacketPtr copy(owner ? av_packet_clone(m_packet.get()) : nullptr);
            if (copy)
            {
                // Only the stream not being asked for can reach the limit, as the loop stops at
                // the first packet of the other.
                if (owner->queue.size() >= MaxQueuedPackets)
                {
                    owner->queue.pop_front();
                }
                owner->queue.push_back(std::move(copy));
            }
            av_packet_unref(m_packet.get());
        }
        if (stream.queue.empty())
        {
            return nullptr;
        }
        PacketPtr packet = std::move(stream.queue.front());
        stream.queue.pop_front();
        return packet;
    }

    // Declared before the container and so destroyed after it, since the container reads through
    // this.
    IOContextPtr m_io;
    InputContextPtr m_container;
    FramePtr m_frame;
    PacketPtr m_packet;
    StreamDecoder m_video;
    StreamDecoder m_audio;
    std::optional<StereoConverter> m_stereo;
    PictureToRGBA m_pictures;
    PlaybackInfo m_info;
    bool m_ended = false;
};

} // namespace

std::unique_ptr<PlaybackSession> OpenPlayback(ByteInput& input)
{
    IOContextPtr io = MakeInputIO(input);
    InputContextPtr container = OpenInput(io.get(), PlaybackFormatWhitelist, PlaybackCodecWhitelist);
    if (!container)
    {
        return nullptr;
    }
    auto session = std::make_unique<LibraryPlayback>(std::move(io), std::move(container));
    // The constructor cannot report a failed allocation; setUp() does, and also fails when neither
    // stream can be decoded.
    if (!session->setUp())
    {
        return nullptr;
    }
    return session;
}

} // namespace sorv::platform::media
