#include "platform/media/AudioDecoder.hpp"

#include "platform/media/ByteIO.hpp"
#include "platform/media/DecoderSetup.hpp"
#include "platform/media/StereoConverter.hpp"

#include <algorithm>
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

    bool receive()
    {
        if (!m_frame)
        {
            return false;
        }
        for (;;)
        {
            const int r = avcodec_receive_frame(&m_decoder, m_frame.get());
            // A frame the decoder could not make is passed over.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF || r == AVERROR_INVALIDDATA)
            {
                return true;
            }
            if (r < 0)
            {
                return false;
            }
            const bool handed = hand(*m_frame);
            av_frame_unref(m_frame.get());
            if (!handed)
            {
                return false;
            }
        }
    }

    bool finish() { return !m_converter || (m_converter->drain(m_stereo) && give()); }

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

    bool give() { return m_stereo.empty() || m_sink(m_stereo.data(), m_stereo.size() / 2); }

    AVCodecContext& m_decoder;
    int m_minRate;
    int m_maxRate;
    const StereoSink& m_sink;
    FramePtr m_frame;
    std::optional<StereoConverter> m_converter;
    int m_rate = 0;
    std::vector<std::int16_t> m_stereo;
};

} // namespace

DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
{
    IOContextPtr io = MakeInputIO(input);
    InputContextPtr container = OpenInput(io.get());
    if (!container)
    {
        return {DecodeStatus::NotAContainer, 0};
    }
    const int index = FirstAudioStream(*container);
    if (index < 0)
    {
        return {DecodeStatus::NoAudio, 0};
    }
    for (unsigned i = 0; i < container->nb_streams; ++i)
    {
        container->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    CodecContextPtr decoder = OpenDecoder(*container->streams[index]);
    PacketPtr packet(av_packet_alloc());
    if (!decoder || !packet)
    {
        return {DecodeStatus::NoAudio, 0};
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
            return {DecodeStatus::ReadError, drain.rate()};
        }
        if (packet->stream_index == index)
        {
            const int sent = avcodec_send_packet(decoder.get(), packet.get());
            // A damaged packet is passed over; the decoder picks up at the
            // next one.
            if ((sent < 0 && sent != AVERROR_INVALIDDATA) || !drain.receive())
            {
                av_packet_unref(packet.get());
                return {DecodeStatus::ReadError, drain.rate()};
            }
        }
        av_packet_unref(packet.get());
    }
    if (avcodec_send_packet(decoder.get(), nullptr) < 0 || !drain.receive() || !drain.finish())
    {
        return {DecodeStatus::ReadError, drain.rate()};
    }
    return {DecodeStatus::Decoded, drain.rate()};
}

} // namespace sorv::platform::media
