#include "platform/media/AudioDecoder.hpp"

#include "platform/media/ByteIO.hpp"
#include "platform/media/DecoderSetup.hpp"
#include "platform/media/StereoConverter.hpp"
#include "platform/media/StreamEnd.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace sorv::platform::media {

namespace {

// Receives what the decoder has ready and hands it on converted; the
// converter is made at the first frame, whose rate fixes the output's.
class FrameDrain
{
public:
    FrameDrain(AVCodecContext& decoder, int minRate, int maxRate, const StereoSink& sink)
        : m_decoder(decoder), m_minRate(minRate), m_maxRate(maxRate), m_sink(sink), m_frame(av_frame_alloc())
    {
    }

    int rate() const { return m_converter ? m_rate : 0; }
    double seconds() const { return m_converter ? static_cast<double>(m_frames) / m_rate : 0.0; }

    // 0 once the decoder has nothing ready; else the decoder's error for a
    // frame it could not make, or SinkRefused.
    int receive()
    {
        if (!m_frame)
        {
            return AVERROR(ENOMEM);
        }
        for (;;)
        {
            const int r = avcodec_receive_frame(&m_decoder, m_frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            {
                return 0;
            }
            if (r < 0)
            {
                return r;
            }
            const bool handed = hand(*m_frame);
            av_frame_unref(m_frame.get());
            if (!handed)
            {
                return SinkRefused;
            }
        }
    }

    bool finish() { return !m_converter || (m_converter->drain(m_stereo) && give()); }

    // The sink refused the frames, or memory ran out: no fault of the file.
    static constexpr int SinkRefused = AVERROR(ENOMEM);

private:
    bool hand(const AVFrame& frame)
    {
        if (frame.sample_rate <= 0 || frame.nb_samples <= 0)
        {
            return true;
        }
        if (!m_converter)
        {
            m_rate = std::clamp(frame.sample_rate, m_minRate, m_maxRate);
            m_converter.emplace(m_rate);
        }
        return m_converter->convert(frame, m_stereo) && give();
    }

    bool give()
    {
        m_frames += m_stereo.size() / 2;
        return m_stereo.empty() || m_sink(m_stereo.data(), m_stereo.size() / 2);
    }

    AVCodecContext& m_decoder;
    int m_minRate;
    int m_maxRate;
    const StereoSink& m_sink;
    FramePtr m_frame;
    std::optional<StereoConverter> m_converter;
    int m_rate = 0;
    std::uint64_t m_frames = 0;
    std::vector<std::int16_t> m_stereo;
};

// A decode stopped by damage in the file.
DecodeResult Damaged(const FrameDrain& drain, std::string why)
{
    return {DecodeStatus::ReadError, drain.rate(), std::move(why)};
}

DecodeResult Refused(const FrameDrain& drain, const char* what, int error)
{
    if (error == FrameDrain::SinkRefused)
    {
        return {DecodeStatus::ReadError, drain.rate(), {}};
    }
    return Damaged(drain, FailureText(what, error));
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
{
    IOContextPtr io = MakeInputIO(input);
    std::string damage;
    InputContextPtr container = OpenInput(io.get(), InputFormatWhitelist, InputCodecWhitelist, &damage);
    if (!container)
    {
        return {DecodeStatus::NotAContainer, 0, damage};
    }
    const int index = FirstAudioStream(*container);
    if (index < 0)
    {
        return {DecodeStatus::NoAudio, 0, {}};
    }
    for (unsigned i = 0; i < container->nb_streams; ++i)
    {
        container->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    const AVStream& stream = *container->streams[index];
    CodecContextPtr decoder = OpenDecoder(stream);
    PacketPtr packet(av_packet_alloc());
    if (!decoder || !packet)
    {
        return {DecodeStatus::NoAudio, 0, {}};
    }
    FrameDrain drain(*decoder, minRate, maxRate, sink);
    for (;;)
    {
        const int r = av_read_frame(container.get(), packet.get());
        if (r == AVERROR_EOF)
        {
            break;
        }
        if (r < 0)
        {
            return Refused(drain, "the container breaks off", r);
        }
        if (packet->stream_index == index)
        {
            const bool cut = (packet->flags & AV_PKT_FLAG_CORRUPT) != 0;
            const int sent = cut ? 0 : avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            if (cut)
            {
                return Damaged(drain, "a packet is cut short after " + Seconds(drain.seconds()) + " s");
            }
            if (sent < 0)
            {
                return Refused(drain, "the decoder refuses a packet", sent);
            }
            if (const int received = drain.receive(); received < 0)
            {
                return Refused(drain, "the decoder refuses a packet", received);
            }
            continue;
        }
        av_packet_unref(packet.get());
    }
    if (const int sent = avcodec_send_packet(decoder.get(), nullptr); sent < 0)
    {
        return Refused(drain, "the decoder cannot be drained", sent);
    }
    if (const int received = drain.receive(); received < 0)
    {
        return Refused(drain, "the decoder refuses the last packet", received);
    }
    if (!drain.finish())
    {
        return {DecodeStatus::ReadError, drain.rate(), {}};
    }
    if (const std::optional<double> declared = DeclaredSeconds(*container, stream);
        declared && EndsShortOf(drain.seconds(), *declared))
    {
        return Damaged(drain,
                       Seconds(drain.seconds()) + " s decoded of the " + Seconds(*declared) + " s the stream declares");
    }
    if (std::strcmp(container->iformat->name, "ogg") == 0 && !OggEndsItsStream(input))
    {
        return Damaged(drain, "its last page is cut short or does not end the stream");
    }
    return {DecodeStatus::Decoded, drain.rate(), {}};
}

} // namespace sorv::platform::media
