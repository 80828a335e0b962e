#include "platform/media/AudioDecoder.hpp"

#include "platform/media/ByteIO.hpp"
#include "platform/media/DecoderSetup.hpp"
#include "platform/media/StereoConverter.hpp"
#include "platform/media/StreamEnd.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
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

    // Samples from this timestamp on (in the decoder's packet time base)
    // are the encoder's padding, not sound.
    void endAt(std::int64_t end) { m_end = end; }

    int rate() const { return m_converter ? m_rate : 0; }
    std::uint64_t frames() const { return m_frames; }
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
            trimPastEnd(*m_frame);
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
    void trimPastEnd(AVFrame& frame) const
    {
        if (!m_end || frame.pts == AV_NOPTS_VALUE || frame.sample_rate <= 0 || m_decoder.pkt_timebase.num <= 0)
        {
            return;
        }
        const std::int64_t left = av_rescale_q(*m_end - frame.pts, m_decoder.pkt_timebase, {1, frame.sample_rate});
        frame.nb_samples = static_cast<int>(std::clamp<std::int64_t>(left, 0, frame.nb_samples));
    }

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
    std::optional<std::int64_t> m_end;
    std::optional<StereoConverter> m_converter;
    int m_rate = 0;
    std::uint64_t m_frames = 0;
    std::vector<std::int16_t> m_stereo;
};

std::string Counted(unsigned count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What a decode passed over or ran short by. Packets the decoder refuses
// with sound after them are damage; refused packets after the last sound,
// and a last packet cut short, are what tags and junk after the last frame
// look like too, so they count only when the sound ends short of its header.
class Damage
{
public:
    explicit Damage(const FrameDrain& drain) : m_drain(drain) {}

    // Called after each packet with whether the decoder refused it.
    void packetDone(bool refused)
    {
        // Sound after a refusal makes it damage; a refusal in a packet that
        // gave sound may be junk after its last frame.
        if (m_drain.frames() > m_framesBefore)
        {
            m_refused += m_pending;
            m_pending = 0;
        }
        m_pending += refused ? 1 : 0;
        m_framesBefore = m_drain.frames();
    }
    void lastPacketCut(bool cut) { m_lastCut = cut; }
    void brokeOff(std::string why) { m_brokeOff = std::move(why); }
    void endsMidPage() { m_endsMidPage = true; }

    // Damage on its own, whatever the header says.
    bool plain() const { return m_refused > 0 || !m_brokeOff.empty() || m_endsMidPage; }
    // The end looks cut: it needs a header's length to tell.
    bool endLooksCut() const { return m_pending > 0 || m_lastCut; }

    std::string text() const
    {
        std::string parts;
        const auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
        if (m_refused + m_pending > 0)
        {
            add(Counted(m_refused + m_pending, "packet the decoder refuses is skipped",
                        "packets the decoder refuses are skipped"));
        }
        if (m_lastCut)
        {
            add("the last packet is cut short");
        }
        if (!m_brokeOff.empty())
        {
            add(m_brokeOff);
        }
        if (m_endsMidPage)
        {
            add("the file ends inside a page");
        }
        return parts.empty() ? "the sound ends early" : parts;
    }

private:
    const FrameDrain& m_drain;
    std::uint64_t m_framesBefore = 0;
    unsigned m_refused = 0;
    unsigned m_pending = 0;
    bool m_lastCut = false;
    std::string m_brokeOff;
    bool m_endsMidPage = false;
};

DecodeResult Ended(DecodeStatus status, int rate, std::string why)
{
    DecodeResult result;
    result.status = status;
    result.rate = rate;
    result.damage = std::move(why);
    return result;
}

// The reader itself failed: nothing of the decode counts.
DecodeResult Failed(const FrameDrain& drain, std::string why)
{
    return Ended(DecodeStatus::ReadError, drain.rate(), std::move(why));
}

constexpr int MaxErrorsInARow = 16;

// Whether the decoder could make nothing of the packet last sent; none when
// the sink refused or memory ran out, which ends the decode.
std::optional<bool> Refused(FrameDrain& drain, int sent)
{
    if (sent == FrameDrain::SinkRefused)
    {
        return std::nullopt;
    }
    bool refused = sent < 0;
    // A frame the decoder cannot make is dropped and the next one asked
    // for; a decoder stuck on its error is left for the next packet.
    for (int tries = 0; tries < MaxErrorsInARow; ++tries)
    {
        const int error = drain.receive();
        if (error == FrameDrain::SinkRefused)
        {
            return std::nullopt;
        }
        if (error == 0)
        {
            break;
        }
        refused = true;
    }
    return refused;
}

// The ID3v2 tag of a second MP3 joined to the first, which the container
// hands on as a packet: no sound, and no damage.
bool IsID3Tag(const AVPacket& packet)
{
    constexpr std::string_view ID3 = "ID3";
    return static_cast<std::size_t>(packet.size) >= ID3.size() && std::memcmp(packet.data, ID3.data(), ID3.size()) == 0;
}

} // namespace

DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink)
{
    IOContextPtr io = MakeInputIO(input);
    std::string unreadable;
    InputContextPtr container = OpenInput(io.get(), InputFormatWhitelist, InputCodecWhitelist, &unreadable);
    if (!container)
    {
        return Ended(DecodeStatus::NotAContainer, 0, unreadable);
    }
    const int index = FirstAudioStream(*container);
    if (index < 0)
    {
        return Ended(DecodeStatus::NoAudio, 0, {});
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
        return Ended(DecodeStatus::NoAudio, 0, {});
    }
    FrameDrain drain(*decoder, minRate, maxRate, sink);
    if (const std::optional<std::int64_t> end = DeclaredEnd(*container, stream))
    {
        drain.endAt(*end);
    }
    Damage damage(drain);
    bool packets = false;
    const bool mp3 = std::strcmp(container->iformat->name, "mp3") == 0;
    for (;;)
    {
        const int r = av_read_frame(container.get(), packet.get());
        if (r == AVERROR_EOF)
        {
            break;
        }
        if (r == AVERROR(EIO))
        {
            return Failed(drain, FailureText("the file cannot be read", r));
        }
        if (r < 0)
        {
            // A file that ends early, or a container broken past mending:
            // what came so far is kept.
            damage.brokeOff(FailureText("the container breaks off", r));
            break;
        }
        if (packet->stream_index != index || (mp3 && IsID3Tag(*packet)))
        {
            av_packet_unref(packet.get());
            continue;
        }
        packets = true;
        // A packet cut short by the end of the file goes to the decoder all
        // the same: what it holds may still decode.
        damage.lastPacketCut((packet->flags & AV_PKT_FLAG_CORRUPT) != 0);
        const int sent = avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        const std::optional<bool> refused = Refused(drain, sent);
        if (!refused)
        {
            return Ended(DecodeStatus::ReadError, drain.rate(), {});
        }
        damage.packetDone(*refused);
    }
    const std::optional<bool> refused = Refused(drain, avcodec_send_packet(decoder.get(), nullptr));
    if (!refused || !drain.finish())
    {
        return Ended(DecodeStatus::ReadError, drain.rate(), {});
    }
    damage.packetDone(*refused);
    if (std::strcmp(container->iformat->name, "ogg") == 0 && !OggEndsOnAWholePage(input))
    {
        damage.endsMidPage();
    }
    const std::optional<double> declared = DeclaredSeconds(*container, stream, input);
    // An empty file is no damage; one whose header or packets promise sound
    // that never comes is.
    if (drain.frames() == 0 && (packets || damage.plain() || (declared && *declared > 0.0)))
    {
        const bool told = damage.plain() || damage.endLooksCut();
        return Failed(drain, "nothing in it decodes" + (told ? " (" + damage.text() + ")" : std::string()));
    }
    // A short decode is damage where the header's length is exact, or where
    // the end looks cut; elsewhere the length is a hint that stale headers
    // get wrong.
    const bool endsShort = declared && EndsShortOf(drain.seconds(), *declared) &&
                           (DeclaresExactLength(*container) || damage.endLooksCut());
    std::string what;
    if (damage.plain() || endsShort)
    {
        what = damage.text();
    }
    return {DecodeStatus::Decoded, drain.rate(), std::move(what), drain.seconds(), declared};
}

} // namespace sorv::platform::media
