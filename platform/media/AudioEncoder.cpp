/*
 * Encodes 16-bit PCM with a named encoder into a named muxer, writing through a ByteOutput.
 * EncodeAudio sets up the encoder, the byte sink and the container in that order, writes the
 * header, lets one EncodeRun carry the samples and then writes the trailer. Inside the run,
 * samples go from the resampler into a FIFO, leave it in frames of the encoder's size and come
 * back as packets for the muxer. The run only borrows the container, encoder and stream, so they
 * must stay alive until it ends, and its start must succeed before encode is called.
 */
#include "platform/media/AudioEncoder.hpp"

#include "platform/media/ByteIO.hpp"

extern "C"
{
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>

namespace sorv::platform::media {

namespace {

// Input is converted this many frames at a time.
constexpr int ChunkFrames = 8192;
// For encoders that take frames of any size.
constexpr int VariableFrameSize = 4096;

// The library's list ends with a zero; a null list gives an empty result, which
// NearestSupportedRate takes as any rate being fine.
std::vector<int> RatesOf(const AVCodec& codec)
{
    std::vector<int> rates;
    for (const int* r = codec.supported_samplerates; r && *r; ++r)
    {
        rates.push_back(*r);
    }
    return rates;
}

// Samples in the encoder's format, allocated once for the largest chunk.
class SampleBuffer
{
public:
    SampleBuffer(int channels, int frames, AVSampleFormat format)
    {
        if (av_samples_alloc_array_and_samples(&m_planes, nullptr, channels, frames, format, 0) < 0)
        {
            m_planes = nullptr;
        }
    }
    ~SampleBuffer()
    {
        // The samples of all planes are one block that begins at the first plane, so it is freed
        // once, and before the pointer array that leads to it.
        if (m_planes)
        {
            av_freep(&m_planes[0]);
        }
        av_freep(&m_planes);
    }
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;
    uint8_t** planes() const { return m_planes; }

private:
    uint8_t** m_planes = nullptr;
};

// One encoding run: resampler, FIFO of the encoder's frame size, encoder and
// muxer.
class EncodeRun
{
public:
    EncodeRun(AVFormatContext& container, AVCodecContext& encoder, AVStream& stream)
        : m_container(container), m_encoder(encoder), m_stream(stream), m_frame(av_frame_alloc()),
          m_packet(av_packet_alloc())
    {
        // Needs an encoder that is already open: opening fills in frame_size, which stays 0 when
        // frames of any size are taken.
        m_frameSize = encoder.frame_size > 0 ? encoder.frame_size : VariableFrameSize;
    }

    bool start(const PcmInput& input)
    {
        ChannelLayout inputLayout(input.channels);
        SwrContext* resampler = nullptr;
        if (!m_frame || !m_packet ||
            swr_alloc_set_opts2(&resampler, &m_encoder.ch_layout, m_encoder.sample_fmt, m_encoder.sample_rate,
                                inputLayout.get(), AV_SAMPLE_FMT_S16, input.rate, 0, nullptr) < 0)
        {
            return false;
        }
        m_resampler.reset(resampler);
        m_fifo.reset(av_audio_fifo_alloc(m_encoder.sample_fmt, m_encoder.ch_layout.nb_channels, 2 * m_frameSize));
        if (swr_init(resampler) < 0 || !m_fifo)
        {
            return false;
        }
        // An upper bound on what one chunk can become, so a converted chunk fits the buffer made
        // in encode. From 22050 to 44100 Hz, 8192 frames become about 16384, plus what the
        // resampler may hold.
        m_room = swr_get_out_samples(resampler, ChunkFrames);
        return m_room > 0;
    }

    bool encode(const PcmInput& input, const EncodeSettings& settings)
    {
        SampleBuffer converted(m_encoder.ch_layout.nb_channels, m_room, m_encoder.sample_fmt);
        if (!converted.planes())
        {
            return false;
        }
        const int primed = settings.primeEncoderDelay ? std::max(m_encoder.initial_padding, 0) : 0;
        if (!writeSilence(primed, converted))
        {
            return false;
        }
        for (std::size_t at = 0; at < input.frames; at += ChunkFrames)
        {
            // The position counts frames, not samples: 20000 frames go as 8192, 8192 and 3616.
            const int count = static_cast<int>(std::min<std::size_t>(ChunkFrames, input.frames - at));
            const auto* source = reinterpret_cast<const uint8_t*>(input.samples + at * input.channels);
            if (convert(&source, count, converted) < 0 || !sendWhole())
            {
                return false;
            }
        }
        // The resampler's tail, the last short frame, then the encoder's.
        for (int got = 1; got > 0;)
        {
            // A null source drains the resampler, which is asked again until it gives 0, as one
            // call need not empty it.
            got = convert(nullptr, 0, converted);
            if (got < 0 || !sendWhole())
            {
                return false;
            }
        }
        // Counts everything so far, the priming silence included, which is why primed is part of
        // the target. With 1024 priming frames, a frame size of 1024 and 300 frames of sound, held
        // is 1324 and 724 frames of silence bring it to 2048.
        const int64_t held = m_samplesSent + av_audio_fifo_size(m_fifo.get());
        if (settings.padToWholeFrame && held < primed + m_frameSize &&
            !writeSilence(static_cast<int>(primed + m_frameSize - held), converted))
        {
            return false;
        }
        // sendWhole has left less than one frame, so this runs at most once and only the very last
        // frame can be short.
        while (av_audio_fifo_size(m_fifo.get()) > 0)
        {
            if (!sendFrame(std::min(m_frameSize, av_audio_fifo_size(m_fifo.get()))))
            {
                return false;
            }
        }
        // The null frame tells the encoder that its input is over; writePackets then collects what
        // it held back. No frame may be sent after this.
        return avcodec_send_frame(&m_encoder, nullptr) >= 0 && writePackets() && m_packetsWritten > 0;
    }

private:
    // Queues silence behind what the FIFO already holds, in pieces of at most m_room frames. It
    // counts in m_samplesSent like sound, so silence put first makes the sound's timestamps later.
    bool writeSilence(int count, const SampleBuffer& buffer)
    {
        for (int done = 0; done < count;)
        {
            const int n = std::min(count - done, m_room);
            // Silence is not zero bytes in every format, as unsigned 8-bit samples rest at 128, so
            // the library fills the buffer.
            av_samples_set_silence(buffer.planes(), 0, n, m_encoder.ch_layout.nb_channels, m_encoder.sample_fmt);
            if (av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(buffer.planes()), n) != n || !sendWhole())
            {
                return false;
            }
            done += n;
        }
        return true;
    }

    // The count converted into the FIFO, -1 on failure.
    int convert(const uint8_t** source, int count, const SampleBuffer& converted)
    {
        // A result of 0 is no failure: the resampler may keep a short input for its filter and
        // give it out with a later call.
        const int got = swr_convert(m_resampler.get(), converted.planes(), m_room, source, count);
        if (got < 0 ||
            (got > 0 && av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(converted.planes()), got) != got))
        {
            return -1;
        }
        return got;
    }

    bool sendWhole()
    {
        while (av_audio_fifo_size(m_fifo.get()) >= m_frameSize)
        {
            if (!sendFrame(m_frameSize))
            {
                return false;
            }
        }
        return true;
    }

    bool sendFrame(int count)
    {
        AVFrame* frame = m_frame.get();
        if (!frame->buf[0])
        {
            // Allocated at full size on the first call and then reused, so a later count may be
            // smaller than m_frameSize but not larger.
            frame->nb_samples = m_frameSize;
            frame->format = m_encoder.sample_fmt;
            frame->sample_rate = m_encoder.sample_rate;
            if (av_channel_layout_copy(&frame->ch_layout, &m_encoder.ch_layout) < 0 ||
                av_frame_get_buffer(frame, 0) < 0)
            {
                return false;
            }
        }
        // The encoder may still hold the last frame's buffer.
        if (av_frame_make_writable(frame) < 0)
        {
            return false;
        }
        frame->nb_samples = count;
        if (av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->data), count) != count)
        {
            return false;
        }
        // Timestamps count samples, as the encoder's time base is 1/rate: frames of 1024 start at
        // 0, 1024, 2048.
        frame->pts = m_samplesSent;
        m_samplesSent += count;
        return avcodec_send_frame(&m_encoder, frame) >= 0 && writePackets();
    }

    bool writePackets()
    {
        for (;;)
        {
            const int r = avcodec_receive_packet(&m_encoder, m_packet.get());
            // EAGAIN means the encoder wants more input, EOF that it is drained after the null
            // frame; both end the collecting normally.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            {
                return true;
            }
            if (r < 0)
            {
                return false;
            }
            // Writing the header may have changed the stream's time base. If it is 1/1000, a
            // packet at sample 1024 of 44100 Hz gets timestamp 23.
            av_packet_rescale_ts(m_packet.get(), m_encoder.time_base, m_stream.time_base);
            m_packet->stream_index = m_stream.index;
            // The muxer takes the packet's reference, also on failure.
            if (av_interleaved_write_frame(&m_container, m_packet.get()) < 0)
            {
                return false;
            }
            ++m_packetsWritten;
        }
    }

    AVFormatContext& m_container;
    AVCodecContext& m_encoder;
    AVStream& m_stream;
    FramePtr m_frame;
    PacketPtr m_packet;
    ResamplerPtr m_resampler;
    FifoPtr m_fifo;
    int m_frameSize = 0;
    int m_room = 0;
    int64_t m_samplesSent = 0;
    int64_t m_packetsWritten = 0;
};

} // namespace

EncoderInfo QueryEncoder(const std::string& name)
{
    EncoderInfo info;
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec)
    {
        return info;
    }
    info.found = true;
    info.audio = codec->type == AVMEDIA_TYPE_AUDIO;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
    {
        ++info.sampleFormats;
    }
    info.rates = RatesOf(*codec);
    return info;
}

bool HasMuxer(const std::string& name)
{
    return av_guess_format(name.c_str(), nullptr, nullptr) != nullptr;
}

EncodeStatus EncodeAudio(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(settings.encoder.c_str());
    if (!codec || codec->type != AVMEDIA_TYPE_AUDIO || !codec->sample_fmts)
    {
        return EncodeStatus::NoEncoder;
    }
    const AVOutputFormat* muxer = av_guess_format(settings.muxer.c_str(), nullptr, nullptr);
    if (!muxer)
    {
        return EncodeStatus::NoMuxer;
    }
    if (input.channels < 1 || input.rate <= 0 || (input.frames > 0 && !input.samples))
    {
        return EncodeStatus::EncoderRefused;
    }
    // With 48000, 44100 and 32000 on the codec's list, 22050 becomes 32000, and the run's
    // resampler makes up the difference.
    const int rate = NearestSupportedRate(RatesOf(*codec), settings.outputRate > 0 ? settings.outputRate : input.rate);
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    if (!encoder)
    {
        return EncodeStatus::EncoderRefused;
    }
    encoder->sample_fmt = codec->sample_fmts[0];
    encoder->sample_rate = rate;
    av_channel_layout_default(&encoder->ch_layout,
                              settings.outputChannels > 0 ? settings.outputChannels : input.channels);
    encoder->bit_rate = settings.bitRate;
    encoder->time_base = AVRational{1, rate};
    encoder->thread_count = 1;
    // Has to be set before avcodec_open2, which then puts the codec's headers into extradata; the
    // stream's parameters copy them from there further down.
    if (muxer->flags & AVFMT_GLOBALHEADER)
    {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0)
    {
        return EncodeStatus::EncoderRefused;
    }

    // The sink's context outlives the muxer's, which may still write to it
    // while it is freed.
    IOContextPtr io = MakeOutputIO(output);
    AVFormatContext* raw = nullptr;
    if (!io || avformat_alloc_output_context2(&raw, muxer, nullptr, nullptr) < 0 || !raw)
    {
        return EncodeStatus::NoMuxer;
    }
    OutputContextPtr container(raw);
    AVStream* stream = avformat_new_stream(container.get(), nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0)
    {
        return EncodeStatus::HeaderRefused;
    }
    stream->time_base = encoder->time_base;
    // An MP4's edit list counts in the movie's time scale, milliseconds
    // unless told: the track's own rate ends the sound on its last frame.
    if (av_opt_find(container->priv_data, "movie_timescale", nullptr, 0, 0) &&
        av_opt_set_int(container->priv_data, "movie_timescale", rate, 0) < 0)
    {
        return EncodeStatus::HeaderRefused;
    }
    for (const auto& [key, value] : settings.tags)
    {
        av_dict_set(&container->metadata, key.c_str(), value.c_str(), 0);
    }
    container->pb = io.get();
    if (avformat_write_header(container.get(), nullptr) < 0)
    {
        return EncodeStatus::HeaderRefused;
    }
    EncodeRun run(*container, *encoder, *stream);
    if (!run.start(input) || !run.encode(input, settings))
    {
        return EncodeStatus::EncodeFailed;
    }
    if (av_write_trailer(container.get()) < 0)
    {
        return EncodeStatus::TrailerFailed;
    }
    // The last bytes may still sit in the context's buffer, and a failed write is remembered in
    // its error field, so success is known only after the flush.
    avio_flush(io.get());
    return io->error < 0 ? EncodeStatus::TrailerFailed : EncodeStatus::Encoded;
}

} // namespace sorv::platform::media
