// The media component against the same FFmpeg calls written plainly: a
// three-minute 44.1 kHz stereo song as AAC in an M4A file, decoded by
// CMF::decodeFile against a libavformat/libavcodec/libswresample loop into
// 16-bit stereo, and saved as MP3 at 192 kbit/s by CMF::save against a
// plain libmp3lame encode into the mp3 muxer. Both sides read and write
// files in the same temporary folder; each pair is registered side by side.
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/media/CMF.hpp"

#include <benchmark/benchmark.h>

// FFmpeg's headers are plain C and declare no linkage for C++, so without this block the calls
// would be compiled under mangled names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int SongSeconds = 180;

// A chord that moves, with a little noise, so the encoders have work.
const sorv::Wave& Song()
{
    static const sorv::Wave song = []
    {
        // 180 s at 44100 Hz gives 7,938,000 stereo frames.
        sorv::Wave wave(static_cast<sorv::uint32>(SongSeconds * Rate), Rate);
        sorv::uint32 noise = 7;
        for (std::size_t i = 0; i < wave.size(); ++i)
        {
            const double t = static_cast<double>(i) / Rate;
            // The unsigned product wraps modulo 2^32, and the seed is fixed, so each run encodes
            // the same samples.
            noise = noise * 1103515245u + 12345u;
            // The shift leaves 23 bits, 0 to 8388607; dividing by 2^22 and taking off 1 maps them
            // to -1 up to just under 1.
            const double n = static_cast<double>(noise >> 9) / 4194304.0 - 1.0;
            const double l =
                0.25 * std::sin(2 * std::numbers::pi * 330 * t) + 0.1 * std::sin(2 * std::numbers::pi * 1200 * t);
            // The wobble sits inside a phase that is multiplied by t, so the pitch at any moment
            // is 495 + 30 sin(0.5t) + 15t cos(0.5t) and its swing widens as the song goes on.
            const double r = 0.25 * std::sin(2 * std::numbers::pi * (495 + 30 * std::sin(0.5 * t)) * t) + 0.01 * n;
            // The left channel peaks at 0.35 and the right at 0.27 (0.25 plus the noise added
            // twice), so the largest value is about 11468 and the casts to 16 bits cannot
            // overflow.
            wave.samples[i] = {static_cast<sorv::int16>(l * 32767), static_cast<sorv::int16>((r + 0.01 * n) * 32767)};
        }
        return wave;
    }();
    return song;
}

sorv::CMF& Media()
{
    static sorv::CMF media;
    static const bool started = media.init();
    if (!started)
    {
        std::abort();
    }
    // The library's log lines would go to stdout between the figures.
    av_log_set_level(AV_LOG_QUIET);
    return media;
}

// Callers append file names directly to this text, so it has to end in a path separator.
std::string Folder()
{
    static const std::string folder = sorv::ToUTF8(sorv::FileSystem::TempFolder());
    return folder;
}

// The song as M4A, saved once by the component.
const std::string& SongM4A()
{
    // The static runs the encode on the first call alone. Both decode benchmarks ask for the path
    // before their timed loops, so they read the same file and the encode stays out of their
    // figures.
    static const std::string path = []
    {
        const std::string file = Folder() + "media-bench-song.m4a";
        if (!Media().save(sorv::FromUTF8(file), Song(), sorv::AudioFormat::AAC, 2, 10))
        {
            std::abort();
        }
        return file;
    }();
    return path;
}

void DecodeM4AThroughComponent(benchmark::State& state)
{
    const sorv::String path = sorv::FromUTF8(SongM4A());
    for (auto _ : state)
    {
        sorv::Wave wave = Media().decodeFile(path);
        benchmark::DoNotOptimize(wave.samples.data());
        if (wave.isEmpty())
        {
            state.SkipWithError("nothing decoded");
        }
    }
}

// The loop as the library's examples write it.
void DecodeM4APlainly(benchmark::State& state)
{
    const std::string& path = SongM4A();
    for (auto _ : state)
    {
        // A null context makes avformat_open_input allocate one; avformat_close_input at the end
        // of the iteration frees it. Opening and closing are thus part of the time measured.
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[index]->codecpar);
        // One thread keeps the decode on the benchmark's own thread, where its CPU time is
        // counted.
        decoder->thread_count = 1;
        avcodec_open2(decoder, codec, nullptr);
        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The rate is the same on both sides, so only sample format and layout change. With no
        // resampling, the converter holds no tail that would need flushing after the last frame.
        swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, decoder->sample_rate, &decoder->ch_layout,
                            decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
        swr_init(swr);
        std::vector<std::int16_t> out;
        std::vector<std::int16_t> chunk;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // One packet may give no frame or several, so this receives until the decoder returns an
        // error code, which covers both "send more input" and "end of stream".
        const auto drain = [&]
        {
            while (avcodec_receive_frame(decoder, frame) == 0)
            {
                // swr_get_out_samples gives an upper bound in samples per channel, doubled here
                // for interleaved stereo. Only the count swr_convert returns is valid: 1024
                // converted samples append 2048 values.
                chunk.resize(static_cast<std::size_t>(swr_get_out_samples(swr, frame->nb_samples)) * 2);
                uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
                const int got = swr_convert(swr, planes, static_cast<int>(chunk.size() / 2),
                                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                out.insert(out.end(), chunk.begin(), chunk.begin() + 2 * got);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0)
        {
            if (packet->stream_index == index)
            {
                avcodec_send_packet(decoder, packet);
                drain();
            }
            // Packets of other streams are unreferenced too; otherwise their buffers would leak as
            // the packet is reused.
            av_packet_unref(packet);
        }
        // A null packet switches the decoder to draining, so the frames it still holds come out in
        // the last call.
        avcodec_send_packet(decoder, nullptr);
        drain();
        benchmark::DoNotOptimize(out.data());
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
}

void SaveMP3ThroughComponent(benchmark::State& state)
{
    const sorv::String path = sorv::FromUTF8(Folder() + "media-bench-component.mp3");
    for (auto _ : state)
    {
        if (!Media().save(path, Song(), sorv::AudioFormat::MP3, 2, 10))
        {
            state.SkipWithError("not saved");
        }
    }
}

void SaveMP3Plainly(benchmark::State& state)
{
    const std::string path = Folder() + "media-bench-plain.mp3";
    const sorv::Wave& song = Song();
    for (auto _ : state)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libmp3lame");
        AVCodecContext* encoder = avcodec_alloc_context3(codec);
        // The encoder's first listed format is used, and the converter and the frame below both
        // take it from the context, so the three agree.
        encoder->sample_fmt = codec->sample_fmts[0];
        encoder->sample_rate = Rate;
        encoder->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        encoder->bit_rate = 192000;
        // A tick is one sample, which lets pts below simply count samples.
        encoder->time_base = {1, Rate};
        encoder->thread_count = 1;
        avcodec_open2(encoder, codec, nullptr);
        AVFormatContext* format = nullptr;
        avformat_alloc_output_context2(&format, nullptr, "mp3", path.c_str());
        AVStream* stream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(stream->codecpar, encoder);
        stream->time_base = encoder->time_base;
        // The output must be open before avformat_write_header, which already writes through pb.
        avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (avformat_write_header(format, nullptr) < 0)
        {
            state.SkipWithError("no header");
            break;
        }

        SwrContext* swr = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        swr_alloc_set_opts2(&swr, &stereo, encoder->sample_fmt, Rate, &stereo, AV_SAMPLE_FMT_S16, Rate, 0, nullptr);
        swr_init(swr);
        AVFrame* frame = av_frame_alloc();
        // frame_size is known only once the encoder is open, and av_frame_get_buffer needs the
        // sample count, format and layout set before it can size the planes.
        frame->nb_samples = encoder->frame_size;
        frame->format = encoder->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        av_frame_get_buffer(frame, 0);
        AVPacket* packet = av_packet_alloc();
        const auto write = [&]
        {
            while (avcodec_receive_packet(encoder, packet) == 0)
            {
                // avformat_write_header may replace the stream's time base with one the muxer
                // prefers, so timestamps are converted from the encoder's ticks.
                av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
                packet->stream_index = 0;
                av_interleaved_write_frame(format, packet);
            }
        };
        const auto* samples = reinterpret_cast<const std::int16_t*>(song.samples.data());
        std::int64_t pts = 0;
        // With MP3 blocks of 1152 samples, the song makes 6890 full blocks and a last one of 720,
        // which std::min cuts to size.
        for (std::size_t at = 0; at < song.size(); at += static_cast<std::size_t>(encoder->frame_size))
        {
            const int count = static_cast<int>(std::min<std::size_t>(encoder->frame_size, song.size() - at));
            // The encoder may still hold a reference to the frame's buffer; this gives the frame a
            // fresh one in that case, so queued samples are not overwritten.
            av_frame_make_writable(frame);
            const auto* source = reinterpret_cast<const uint8_t*>(samples + 2 * at);
            frame->nb_samples = swr_convert(swr, frame->data, encoder->frame_size, &source, count);
            frame->pts = pts;
            pts += frame->nb_samples;
            avcodec_send_frame(encoder, frame);
            write();
        }
        // The null frame flushes the packets the encoder holds back. They have to be written
        // before the trailer, and the trailer before pb is closed.
        avcodec_send_frame(encoder, nullptr);
        write();
        av_write_trailer(format);
        avio_closep(&format->pb);
        av_packet_free(&packet);
        av_frame_free(&frame);
        swr_free(&swr);
        avformat_free_context(format);
        avcodec_free_context(&encoder);
    }
}

} // namespace

BENCHMARK(DecodeM4AThroughComponent)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeM4APlainly)->Unit(benchmark::kMillisecond);
// Both saves are fixed at two iterations, so neither side's count depends on its speed.
BENCHMARK(SaveMP3ThroughComponent)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(SaveMP3Plainly)->Unit(benchmark::kMillisecond)->Iterations(2);
