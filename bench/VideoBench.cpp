// The video writer against the same FFmpeg calls written plainly: 600
// frames of 1024 x 768 written as H.264 (libx264, preset veryfast, the
// writer's bit rate) into an MP4 file by VideoWriterMF through the media
// module, against a loop of swscale (RGBA to 4:2:0), libavcodec and the mp4
// muxer; and a 1280 x 720 H.264 clip of 120 frames decoded to top-down RGBA
// through the module's playback, against a plain libavformat, libavcodec
// and swscale loop with the same one decoding thread. Both sides use the
// same temporary folder and are registered side by side; the frame rate is
// reported as fps.
#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "engine/media/VideoWriterMF.hpp"
#include "platform/media/OnDemandMediaService.hpp"

#include <benchmark/benchmark.h>

// FFmpeg's headers declare plain C functions without a C++ guard; outside this block their names
// would be mangled and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Both writers share these values, so each file holds 600 / 60 = 10 seconds of video.
constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Frames = 600;
constexpr int Rate = 60;

// A picture that moves, so the encoder has work on every frame.
const std::vector<sorv::Image>& Pictures()
{
    // Eight pictures are made once and shown in turn, which keeps painting out of the timed loops.
    // The casts wrap at 256: x = 250 in picture 1 gives 258, stored as red 2.
    static const std::vector<sorv::Image> pictures = []
    {
        std::vector<sorv::Image> out;
        for (int k = 0; k < 8; ++k)
        {
            sorv::Image image(Width, Height);
            for (int y = 0; y < Height; ++y)
            {
                for (int x = 0; x < Width; ++x)
                {
                    image.data()[y * Width + x] =
                        sorv::Color(static_cast<sorv::uint8>(x + k * 8), static_cast<sorv::uint8>(y * 2 + k * 4),
                                    static_cast<sorv::uint8>((x ^ y) + k * 16));
                }
            }
            out.push_back(std::move(image));
        }
        return out;
    }();
    return pictures;
}

std::string Target(const char* name)
{
    // The name is appended without a separator, so the folder's string has to end in one.
    return sorv::ToUTF8(sorv::FileSystem::TempFolder()) + name;
}

void WriterOfTheEngine(benchmark::State& state)
{
    // The log level holds for the whole process; quiet, it keeps FFmpeg's messages out of the
    // benchmark's output and time.
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<sorv::Image>& pictures = Pictures();
    const std::string path = Target("video-bench-engine.mp4");
    for (auto _ : state)
    {
        // Each iteration opens, fills and closes a new writer, so the time covers a whole file and
        // not only the frames.
        sorv::VideoWriterMF writer(&sorv::platform::media::ModuleMediaService());
        if (!writer.open(sorv::FromUTF8(path), {Width, Height}, 7, 1, Rate))
        {
            state.SkipWithError("the writer did not open");
            return;
        }
        for (int k = 0; k < Frames; ++k)
        {
            // The index wraps round the eight pictures: frame 599 shows picture 7.
            if (!writer.writeFrame(pictures[static_cast<std::size_t>(k) % pictures.size()], k))
            {
                state.SkipWithError("a frame was refused");
                return;
            }
        }
        benchmark::DoNotOptimize(writer.close());
    }
    // All frames of all iterations over the elapsed time: 600 frames in 2 seconds are reported as
    // 300.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(Frames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}

// The same settings called directly.
bool WritePlainly(const std::string& path)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    AVFormatContext* container = nullptr;
    if (!codec || avformat_alloc_output_context2(&container, nullptr, "mp4", nullptr) < 0)
    {
        return false;
    }
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    encoder->width = Width;
    encoder->height = Height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, Rate};
    encoder->framerate = AVRational{Rate, 1};
    // One bit per pixel, 60 x 1024 x 768 = 47,185,920 bits a second. The cast makes the product 64
    // bits wide from its first factor.
    encoder->bit_rate = static_cast<std::int64_t>(Rate) * Width * Height;
    // MP4 keeps the codec's parameter sets in its header instead of in the stream. This flag and
    // the preset below take effect only when set before avcodec_open2().
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    AVStream* stream = avformat_new_stream(container, nullptr);
    // The order matters: opening the encoder produces the header data that the second call copies
    // to the stream, and the muxer needs both that and an open file before it writes its header.
    bool ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
              avio_open(&container->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    // Only a request: avformat_write_header() may put another time base in its place, which is why
    // drain rescales each packet.
    stream->time_base = encoder->time_base;
    ok = ok && avformat_write_header(container, nullptr) >= 0;
    SwsContext* scaler = sws_getContext(Width, Height, AV_PIX_FMT_RGBA, Width, Height, AV_PIX_FMT_YUV420P,
                                        SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = Width;
    frame->height = Height;
    // The buffer's size comes from the format, width and height set above, so those must be in
    // place first.
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    AVPacket* packet = av_packet_alloc();
    // Takes out every packet the encoder has ready and stops when it wants more input or has
    // ended. One frame in may give no packet or several.
    const auto drain = [&]
    {
        while (avcodec_receive_packet(encoder, packet) >= 0)
        {
            // From the encoder's 1/60 second to the stream's unit: if the muxer chose 1/15360,
            // timestamp 1 becomes 256.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // With ok on the right, the packet is written even after an earlier failure, and that
            // failure is still remembered. The call takes over the packet's data, so no unref
            // follows.
            ok = av_interleaved_write_frame(container, packet) >= 0 && ok;
        }
    };
    const std::vector<sorv::Image>& pictures = Pictures();
    for (int k = 0; ok && k < Frames; ++k)
    {
        // The encoder may still hold the buffer of an earlier frame; this gives the frame a new
        // one in that case, so that sws_scale() does not overwrite a picture waiting to be
        // encoded.
        ok = av_frame_make_writable(frame) >= 0;
        const auto* pixels = reinterpret_cast<const std::uint8_t*>(pictures[static_cast<std::size_t>(k) % 8].data());
        const int stride = Width * 4;
        sws_scale(scaler, &pixels, &stride, 0, Height, frame->data, frame->linesize);
        // Counted in units of 1/60 second, so frame 60 is shown at one second.
        frame->pts = k;
        ok = ok && avcodec_send_frame(encoder, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that the input has ended. It holds frames back to look ahead,
    // and without this last drain they would be missing from the file.
    avcodec_send_frame(encoder, nullptr);
    drain();
    // The trailer completes the MP4 index and must follow the last packet, while the file is still
    // open.
    ok = av_write_trailer(container) >= 0 && ok;
    // avio_open() made this handle, and avformat_free_context() does not close it, so it is closed
    // first.
    avio_closep(&container->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&encoder);
    avformat_free_context(container);
    return ok;
}

void PlainLibraryLoop(benchmark::State& state)
{
    av_log_set_level(AV_LOG_QUIET);
    // Called for its effect alone: the pictures are painted here and not within the first timed
    // iteration.
    Pictures();
    const std::string path = Target("video-bench-plain.mp4");
    for (auto _ : state)
    {
        if (!WritePlainly(path))
        {
            state.SkipWithError("the plain loop failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(Frames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}

constexpr int ClipWidth = 1280;
constexpr int ClipHeight = 720;
constexpr int ClipFrames = 120;

// The clip, written once by the writer.
const std::string& Clip()
{
    // The first decoding benchmark to run pays for this before its loop; the other then gets the
    // same file.
    static const std::string path = []
    {
        const std::string file = Target("video-bench-clip.mp4");
        sorv::VideoWriterMF writer(&sorv::platform::media::ModuleMediaService());
        sorv::Image image(ClipWidth, ClipHeight);
        bool ok = writer.open(sorv::FromUTF8(file), {ClipWidth, ClipHeight}, 7, 1, Rate);
        for (int k = 0; ok && k < ClipFrames; ++k)
        {
            for (int y = 0; y < ClipHeight; ++y)
            {
                for (int x = 0; x < ClipWidth; ++x)
                {
                    // The pattern moves three pixels to the left and one up per frame: in frame 10
                    // the corner pixel has red 30 and green 10.
                    image.data()[y * ClipWidth + x] =
                        sorv::Color(static_cast<sorv::uint8>(x + k * 3), static_cast<sorv::uint8>(y + k), 90);
                }
            }
            ok = writer.writeFrame(image, k);
        }
        // close() is reached only when every frame was accepted. There is no benchmark state here
        // to report a failure to, and neither decoder could run without the clip, so the program
        // ends.
        if (!ok || !writer.close())
        {
            std::abort();
        }
        return file;
    }();
    return path;
}

void DecodeThroughPlayback(benchmark::State& state)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::string& path = Clip();
    for (auto _ : state)
    {
        // Reader, input and session are declared in the order they depend on each other, so they
        // are destroyed in reverse, the session first. Making them anew puts the opening into the
        // time.
        sorv::BinaryReader reader(sorv::FromUTF8(path));
        sorv::ReaderInput input(reader);
        auto session = sorv::platform::media::ModuleMediaService().openPlayback(input);
        sorv::platform::media::VideoFrame frame;
        int frames = 0;
        // A session that did not open counts no frames, and the check below then reports it.
        while (session && session->nextVideoFrame(frame))
        {
            ++frames;
        }
        if (frames != ClipFrames)
        {
            state.SkipWithError("not every frame decoded");
            return;
        }
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.counters["fps"] = benchmark::Counter(
        static_cast<double>(ClipFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void DecodePlainly(benchmark::State& state)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::string& path = Clip();
    for (auto _ : state)
    {
        AVFormatContext* container = nullptr;
        if (avformat_open_input(&container, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(container, nullptr) < 0)
        {
            state.SkipWithError("the clip did not open");
            return;
        }
        const int index = av_find_best_stream(container, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = avcodec_find_decoder(container->streams[index]->codecpar->codec_id);
        AVCodecContext* decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, container->streams[index]->codecpar);
        // Has to be set before avcodec_open2(), where the decoder sets up its threads.
        decoder->thread_count = 1;
        avcodec_open2(decoder, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* picture = av_frame_alloc();
        SwsContext* scaler = nullptr;
        // One buffer of 1280 x 720 x 4 = 3,686,400 bytes, overwritten by each frame.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(ClipWidth) * ClipHeight * 4);
        int frames = 0;
        // Collects the frames that are ready, possibly none after a given packet, and converts
        // each to RGBA so that both sides do the same work.
        const auto receive = [&]
        {
            while (avcodec_receive_frame(decoder, picture) >= 0)
            {
                // The first call, with a null scaler, creates the context; later ones return the
                // same one as long as size and format do not change.
                scaler = sws_getCachedContext(
                    scaler, picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
                    picture->width, picture->height, AV_PIX_FMT_RGBA, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                    nullptr, nullptr, nullptr);
                std::uint8_t* planes[1] = {rgba.data()};
                // A positive stride, 5,120 bytes for this clip, writes the rows from the top down.
                const int strides[1] = {picture->width * 4};
                sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
                ++frames;
            }
        };
        while (av_read_frame(container, packet) >= 0)
        {
            if (packet->stream_index == index)
            {
                avcodec_send_packet(decoder, packet);
                receive();
            }
            // av_read_frame() hands over a new reference each time, so it is released for skipped
            // streams as well.
            av_packet_unref(packet);
        }
        // A null packet makes the decoder give up the frames it still holds for reordering;
        // without it the count could stay below 120.
        avcodec_send_packet(decoder, nullptr);
        receive();
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&container);
        if (frames != ClipFrames)
        {
            state.SkipWithError("not every frame decoded");
            return;
        }
        // Marks the pixels as used, so that the work of filling them has to stay.
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["fps"] = benchmark::Counter(
        static_cast<double>(ClipFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// By turns with --benchmark_enable_random_interleaving (bench/README.md).
BENCHMARK(WriterOfTheEngine)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// A run is one complete file of 600 frames. Real time includes writing to disk and work on other
// threads, which the CPU time of the benchmark's own thread would miss.
BENCHMARK(PlainLibraryLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// The decoding pair has no fixed iteration count, so the library repeats the short clip until the
// timing is steady enough.
BENCHMARK(DecodeThroughPlayback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodePlainly)->Unit(benchmark::kMillisecond)->UseRealTime();
