// Sixty 640 x 480 frames (clip 0: a screen with a moving pointer; clip 1:
// its text lines scrolling; clip 2: a soft picture panning) encoded as Microsoft Video 1 by our
// MicrosoftVideo1Encoder at the qualities of codecs 0 to 3
// (4000, 6000, 8000, 10000), beside libavcodec's msvideo1 encoder (fed RGB
// 5:5:5 converted in its turn), by turns in one run. Both sides' packets are
// decoded by libavcodec's msvideo1 decoder afterwards for the PSNR against
// the source frames (the whole clip's, and the most a frame falls below the
// key frame before it); bytes are the packets' sum. Pin it to one core:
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

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using sorv::Image;
struct Packets
{
    std::vector<std::vector<sorv::uint8>> bytes;
    std::vector<bool> key;
};

constexpr int Width = static_cast<int>(sorv::bench::ScreenLikeWidth);
constexpr int Height = static_cast<int>(sorv::bench::ScreenLikeHeight);
constexpr int FrameCount = 60;

// The window's rows that scroll in the scrolling clip: the text lines.
constexpr int ScrollTop = 64;
constexpr int ScrollBottom = 420;
constexpr int ScrollRowsPerFrame = 3;

// The screen-like frame with its text scrolled up by frame × 3 rows, as a
// chart scrolls while it plays.
Image ScrolledFrame(int frame)
{
    const Image still = sorv::bench::ScreenLikeFrame(0);
    Image image = still;
    const int span = ScrollBottom - ScrollTop;
    for (int y = ScrollTop; y < ScrollBottom; ++y)
    {
        const int from = ScrollTop + (y - ScrollTop + frame * ScrollRowsPerFrame) % span;
        for (int x = 0; x < Width; ++x)
        {
            image.data()[y * Width + x] = still.data()[from * Width + x];
        }
    }
    return image;
}

// Soft waves over a gradient, with strokes, panning 3 pixels a frame: a
// moving picture rather than a screen.
Image PanningFrame(int frame)
{
    Image image(Width, Height);
    for (int y = 0; y < Height; ++y)
    {
        for (int x = 0; x < Width; ++x)
        {
            const int u = x + frame * 3;
            const bool stroke = (u / 3 + y / 5) % 7 == 0 && y % 12 < 9;
            const double wave = std::sin(u * 0.07) * std::cos(y * 0.05);
            image.data()[y * Width + x] = stroke ? sorv::Color(20, 20, 30)
                                                 : sorv::Color(static_cast<sorv::uint8>(128 + 100 * wave),
                                                               static_cast<sorv::uint8>(u * 255 / (Width + 200)),
                                                               static_cast<sorv::uint8>(y * 255 / Height));
        }
    }
    return image;
}

std::vector<Image> Clip(Image (*frame)(int))
{
    std::vector<Image> made;
    for (int k = 0; k < FrameCount; ++k)
    {
        made.push_back(frame(k));
    }
    return made;
}

// Clip 0: the pointer moving over a still screen; clip 1: the text
// scrolling; clip 2: the panning picture.
const std::vector<Image>& Frames(int clip)
{
    static const std::vector<Image> clips[3] = {Clip(sorv::bench::ScreenLikeFrame), Clip(ScrolledFrame),
                                                Clip(PanningFrame)};
    return clips[clip];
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

Packets EncodeOurs(const std::vector<Image>& frames, int quality)
{
    sorv::MicrosoftVideo1Encoder encoder(Width, Height, quality);
    Packets packets;
    packets.bytes.resize(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        packets.key.push_back(encoder.encode(frames[k], packets.bytes[k]));
    }
    return packets;
}

Packets EncodeLibrary(const std::vector<Image>& frames)
{
    Context encoder = OpenCodec(true);
    Frame frame(av_frame_alloc());
    frame->width = Width;
    frame->height = Height;
    frame->format = AV_PIX_FMT_RGB555LE;
    av_frame_get_buffer(frame.get(), 0);
    Packet packet(av_packet_alloc());
    Packets packets;
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        av_frame_make_writable(frame.get());
        const Image& image = frames[k];
        for (int y = 0; y < Height; ++y)
        {
            auto* row = reinterpret_cast<std::uint16_t*>(frame->data[0] + y * frame->linesize[0]);
            for (int x = 0; x < Width; ++x)
            {
                const sorv::Color c = image.data()[y * Width + x];
                row[x] = static_cast<std::uint16_t>(c.r >> 3 << 10 | c.g >> 3 << 5 | c.b >> 3);
            }
        }
        frame->pts = static_cast<int64_t>(k);
        avcodec_send_frame(encoder.get(), frame.get());
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0)
        {
            packets.bytes.emplace_back(packet->data, packet->data + packet->size);
            packets.key.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
            av_packet_unref(packet.get());
        }
    }
    return packets;
}

struct Measure
{
    double bytes = 0;
    double psnr = 0;
    // The most a frame's PSNR falls below that of the key frame before it.
    double worstDrop = 0;
    std::vector<double> framePsnr;
};

double Psnr(double squared, std::size_t samples)
{
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / squared);
}

// Decoded by the library, against the source frames in 8 bits.
Measure MeasureOf(const std::vector<Image>& frames, const Packets& packets)
{
    Context decoder = OpenCodec(false);
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    Measure measure;
    double squared = 0;
    std::size_t samples = 0;
    double keyPsnr = 0;
    for (std::size_t k = 0; k < packets.bytes.size(); ++k)
    {
        measure.bytes += static_cast<double>(packets.bytes[k].size());
        std::vector<sorv::uint8> data(packets.bytes[k]);
        data.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = data.data();
        packet->size = static_cast<int>(packets.bytes[k].size());
        if (avcodec_send_packet(decoder.get(), packet.get()) < 0 ||
            avcodec_receive_frame(decoder.get(), frame.get()) < 0)
        {
            throw std::runtime_error("msvideo1 did not decode");
        }
        const Image& image = frames[k];
        double frameSquared = 0;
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
                    frameSquared += static_cast<double>((shown - source[i]) * (shown - source[i]));
                }
            }
        }
        const std::size_t frameSamples = static_cast<std::size_t>(Width) * Height * 3;
        const double framePsnr = Psnr(frameSquared, frameSamples);
        measure.framePsnr.push_back(framePsnr);
        if (packets.key[k])
        {
            keyPsnr = framePsnr;
        }
        measure.worstDrop = std::max(measure.worstDrop, keyPsnr - framePsnr);
        squared += frameSquared;
        samples += frameSamples;
    }
    measure.psnr = Psnr(squared, samples);
    return measure;
}

// The most a frame of ours falls below the same frame sent alone, as a key
// frame: what skipped blocks cost, apart from how hard each frame is.
double WorstStaleness(const std::vector<Image>& frames, int quality, const Measure& measure)
{
    double worst = 0;
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        const Measure alone = MeasureOf({frames[k]}, EncodeOurs({frames[k]}, quality));
        worst = std::max(worst, alone.psnr - measure.framePsnr[k]);
    }
    return worst;
}

void BM_Video1(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    const std::vector<Image>& frames = Frames(static_cast<int>(state.range(1)));
    sorv::bench::ByTurnsTally tally;
    Packets ours;
    Packets library;
    for (auto _ : state)
    {
        const double t0 = sorv::bench::ThreadSeconds();
        ours = EncodeOurs(frames, quality);
        const double t1 = sorv::bench::ThreadSeconds();
        library = EncodeLibrary(frames);
        const double t2 = sorv::bench::ThreadSeconds();
        tally.add(state, (t1 - t0) / FrameCount, (t2 - t1) / FrameCount);
    }
    tally.report(state, "ours_ms_frame", "libavcodec_ms_frame");
    state.counters["ours_over_libavcodec"] = tally.oursOverReference();
    const Measure mine = MeasureOf(frames, ours);
    const Measure theirs = MeasureOf(frames, library);
    state.counters["ours_bytes"] = mine.bytes;
    state.counters["libavcodec_bytes"] = theirs.bytes;
    state.counters["ours_psnr"] = mine.psnr;
    state.counters["libavcodec_psnr"] = theirs.psnr;
    state.counters["ours_worst_drop_db"] = mine.worstDrop;
    state.counters["ours_worst_stale_db"] = WorstStaleness(frames, quality, mine);
    state.counters["libavcodec_worst_drop_db"] = theirs.worstDrop;
}
BENCHMARK(BM_Video1)
    ->ArgsProduct({{4000, 6000, 8000, 10000}, {0, 1, 2}})
    ->ArgNames({"quality", "clip"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
