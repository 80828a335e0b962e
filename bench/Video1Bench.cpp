// Sixty 640 x 480 screen-like frames (a moving pointer) encoded as Microsoft
// Video 1 by our MicrosoftVideo1Encoder at the qualities of codecs 0 to 3
// (4000, 6000, 8000, 10000), beside libavcodec's msvideo1 encoder (fed RGB
// 5:5:5 converted in its turn), by turns in one run. Both sides' packets are
// decoded by libavcodec's msvideo1 decoder afterwards for the PSNR against
// the source frames; bytes are the packets' sum. Pin it to one core:
//   taskset -c 5 build/rel/bench/bench_video1 --benchmark_repetitions=3
// The target: at most twice the library's time a frame, and at 10000 a
// PSNR no more than 0.5 dB below the library's.
#include "engine/media/MicrosoftVideo1Encoder.hpp"

#include "bench/ByTurnsTally.hpp"
#include "bench/ScreenLikeFrame.hpp"
#include "bench/ThreadClock.hpp"

#include <benchmark/benchmark.h>

extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using sorv::Image;
using Packets = std::vector<std::vector<sorv::uint8>>;

constexpr int Width = static_cast<int>(sorv::bench::ScreenLikeWidth);
constexpr int Height = static_cast<int>(sorv::bench::ScreenLikeHeight);
constexpr int FrameCount = 60;

const std::vector<Image>& Frames()
{
    static const std::vector<Image> frames = []
    {
        std::vector<Image> made;
        for (int k = 0; k < FrameCount; ++k)
        {
            made.push_back(sorv::bench::ScreenLikeFrame(k));
        }
        return made;
    }();
    return frames;
}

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
using Context = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

Context OpenCodec(bool encoder)
{
    const AVCodec* codec =
        encoder ? avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1) : avcodec_find_decoder(AV_CODEC_ID_MSVIDEO1);
    Context context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context)
    {
        throw std::runtime_error("no msvideo1");
    }
    context->width = Width;
    context->height = Height;
    context->pix_fmt = AV_PIX_FMT_RGB555LE;
    context->time_base = {1, 30};
    context->thread_count = 1;
    context->bits_per_coded_sample = 16;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
    {
        throw std::runtime_error("msvideo1 did not open");
    }
    return context;
}

Packets EncodeOurs(int quality)
{
    sorv::MicrosoftVideo1Encoder encoder(Width, Height, quality);
    Packets packets(FrameCount);
    for (int k = 0; k < FrameCount; ++k)
    {
        static_cast<void>(encoder.encode(Frames()[static_cast<std::size_t>(k)], packets[static_cast<std::size_t>(k)]));
    }
    return packets;
}

Packets EncodeLibrary()
{
    Context encoder = OpenCodec(true);
    Frame frame(av_frame_alloc());
    frame->width = Width;
    frame->height = Height;
    frame->format = AV_PIX_FMT_RGB555LE;
    av_frame_get_buffer(frame.get(), 0);
    Packet packet(av_packet_alloc());
    Packets packets;
    for (int k = 0; k < FrameCount; ++k)
    {
        av_frame_make_writable(frame.get());
        const Image& image = Frames()[static_cast<std::size_t>(k)];
        for (int y = 0; y < Height; ++y)
        {
            auto* row = reinterpret_cast<std::uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            for (int x = 0; x < Width; ++x)
            {
                const sorv::Color c = image.data()[y * Width + x];
                row[x] = static_cast<std::uint16_t>(c.r >> 3 << 10 | c.g >> 3 << 5 | c.b >> 3);
            }
        }
        frame->pts = k;
        avcodec_send_frame(encoder.get(), frame.get());
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0)
        {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet.get());
        }
    }
    return packets;
}

struct Measure
{
    double bytes = 0;
    double psnr = 0;
};

// Decoded by the library, against the source frames in 8 bits.
Measure MeasureOf(const Packets& packets)
{
    Context decoder = OpenCodec(false);
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    Measure measure;
    double squared = 0;
    std::size_t samples = 0;
    for (std::size_t k = 0; k < packets.size(); ++k)
    {
        measure.bytes += static_cast<double>(packets[k].size());
        std::vector<sorv::uint8> data(packets[k]);
        data.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = data.data();
        packet->size = static_cast<int>(packets[k].size());
        if (avcodec_send_packet(decoder.get(), packet.get()) < 0 ||
            avcodec_receive_frame(decoder.get(), frame.get()) < 0)
        {
            throw std::runtime_error("msvideo1 did not decode");
        }
        const Image& image = Frames()[k];
        for (int y = 0; y < Height; ++y)
        {
            const auto* row = reinterpret_cast<const std::uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            for (int x = 0; x < Width; ++x)
            {
                const sorv::Color c = image.data()[y * Width + x];
                const int levels[3] = {row[x] >> 10 & 31, row[x] >> 5 & 31, row[x] & 31};
                const int source[3] = {c.r, c.g, c.b};
                for (int i = 0; i < 3; ++i)
                {
                    const int shown = levels[i] << 3 | levels[i] >> 2;
                    squared += static_cast<double>((shown - source[i]) * (shown - source[i]));
                }
                samples += 3;
            }
        }
    }
    const double mse = squared / static_cast<double>(samples);
    measure.psnr = 10 * std::log10(255.0 * 255.0 / mse);
    return measure;
}

void BM_Video1(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    sorv::bench::ByTurnsTally tally;
    Packets ours;
    Packets library;
    for (auto _ : state)
    {
        const double t0 = sorv::bench::ThreadSeconds();
        ours = EncodeOurs(quality);
        const double t1 = sorv::bench::ThreadSeconds();
        library = EncodeLibrary();
        const double t2 = sorv::bench::ThreadSeconds();
        tally.add(state, (t1 - t0) / FrameCount, (t2 - t1) / FrameCount);
    }
    tally.report(state, "ours_ms_frame", "libavcodec_ms_frame");
    state.counters["ours_over_libavcodec"] = tally.oursOverReference();
    const Measure mine = MeasureOf(ours);
    const Measure theirs = MeasureOf(library);
    state.counters["ours_bytes"] = mine.bytes;
    state.counters["libavcodec_bytes"] = theirs.bytes;
    state.counters["ours_psnr"] = mine.psnr;
    state.counters["libavcodec_psnr"] = theirs.psnr;
}
BENCHMARK(BM_Video1)->Arg(4000)->Arg(6000)->Arg(8000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
