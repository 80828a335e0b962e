// Encoding 30 synthetic 640 x 480 frames as one GIF: the engine's encoder
// (independent frames, plain and dithered) beside giflib (GifQuantizeBuffer
// for each frame's palette, EGifPutLine for its rows). Screen-like frames
// (flat areas, text-like marks, a gradient, a moving pointer) and noise.
// Each run reports the time, the bytes written and the PSNR of the frames
// as giflib decodes them; ours also a digest of the bytes (FNV-1a), which
// a faster encoder must leave as it was. Both sides run by turns in one
// run, pinned to one core (unpinned, ours varied twice as much as giflib):
//   taskset -c 3 build/rel/bench/bench_gif --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
// The target: undithered screen-like frames within 0.5 dB of giflib's PSNR
// and within 2 times its time.
#include "engine/core/MemoryWriter.hpp"
#include "engine/image/GIFFrameEncoder.hpp"
#include "engine/image/Image.hpp"

#include "bench/ScreenLikeFrame.hpp"
#include "tests/image/support/Giflib.hpp"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sorv::Color;
using sorv::Image;
using sorv::uint8;
using Bytes = std::vector<uint8>;

constexpr sorv::uint32 Width = 640;
constexpr sorv::uint32 Height = 480;
constexpr int FrameCount = 30;

// The values index the two sets in Frames and are also passed as the benchmark arguments, so a new
// kind needs an entry there at the same position.
enum Kind
{
    Screen = 0,
    Noise = 1,
};

// Fills the picture from a linear congruential generator seeded by the frame number alone, so
// every run encodes the same pixels and the digests can be compared between builds. Frame 0 starts
// from 1234567, frame 1 from 1242486.
Image NoiseFrame(int frame)
{
    Image image(Width, Height);
    sorv::uint32 state = 1234567u + sorv::uint32(frame) * 7919u;
    for (Color& pixel : image)
    {
        state = state * 1103515245u + 12345u;
        // The channels come from the upper three bytes of the state. The low bits of a generator
        // modulo 2^32 repeat quickly (the lowest one merely alternates), which would put a pattern
        // into the noise.
        pixel = Color(uint8(state >> 24), uint8(state >> 16), uint8(state >> 8), 255);
    }
    return image;
}

// Both sets are drawn on the first call, whichever kind is asked for, and kept for the whole run.
// Run calls this before its loop, so the drawing is not timed.
const std::vector<Image>& Frames(Kind kind)
{
    static const std::vector<Image> frames[2] = {[]
                                                 {
                                                     std::vector<Image> made;
                                                     for (int i = 0; i < FrameCount; ++i)
                                                     {
                                                         made.push_back(sorv::bench::ScreenLikeFrame(i));
                                                     }
                                                     return made;
                                                 }(),
                                                 []
                                                 {
                                                     std::vector<Image> made;
                                                     for (int i = 0; i < FrameCount; ++i)
                                                     {
                                                         made.push_back(NoiseFrame(i));
                                                     }
                                                     return made;
                                                 }()};
    return frames[kind];
}

// The order is begin, one writeFrame per picture, then end; the bytes are taken only after end,
// when the file is complete. The copy into a plain vector gives both encoders the same return type
// and is part of the measured time.
Bytes EncodeOurs(const std::vector<Image>& frames, bool dither)
{
    sorv::MemoryWriter writer;
    sorv::GIFFrameEncoder encoder;
    encoder.begin(writer, Width, Height, true);
    for (const Image& frame : frames)
    {
        encoder.writeFrame(reinterpret_cast<const uint8*>(frame.data()), Width, Height, 5,
                           sorv::GIFFrameEncoder::IndependentFrame, 8, dither);
    }
    encoder.end();
    const sorv::ByteArray bytes = writer.takeBytes();
    return Bytes(bytes.data(), bytes.data() + bytes.size());
}

// giflib calls this for each piece of output. UserData is the pointer given to EGifOpen, here the
// vector of EncodeGiflib. Returning the full size reports success; a smaller number would count as
// a write error.
int WriteToBytes(GifFileType* file, const GifByteType* data, int size)
{
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), data, data + size);
    return size;
}

// Each frame brings its own palette as a local colour map. giflib needs this order: version and
// screen before the first frame, then for each frame the graphics control extension, the image
// descriptor and the rows.
Bytes EncodeGiflib(const std::vector<Image>& frames)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
    // True selects GIF89a, the version that defines the graphics control extension written for
    // each frame.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, Width, Height, 8, 0, nullptr);
    const std::size_t count = std::size_t{Width} * Height;
    // GifQuantizeBuffer takes the channels as separate planes, so the pixels are split first. The
    // buffers are reused for all frames.
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (const Image& frame : frames)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            red[i] = frame.data()[i].r;
            green[i] = frame.data()[i].g;
            blue[i] = frame.data()[i].b;
        }
        // Both an input and an output: the call replaces the wanted number of colours by the
        // number found, so it is set to 256 again for each frame. The map is still made with 256
        // entries, since giflib accepts only powers of two.
        int colours = 256;
        GifColorType palette[256] = {};
        GifQuantizeBuffer(Width, Height, &colours, red.data(), green.data(), blue.data(), indices.data(), palette);
        ColorMapObject* map = GifMakeMapObject(256, palette);
        // The delay is in hundredths of a second: 5 is 50 ms, so 30 frames play for 1.5 seconds.
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 5, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)), extension);
        EGifPutImageDesc(gif, 0, 0, Width, Height, false, map);
        // EGifPutImageDesc keeps a copy of its own, so this map is freed once per frame.
        GifFreeMapObject(map);
        for (sorv::uint32 y = 0; y < Height; ++y)
        {
            EGifPutLine(gif, indices.data() + std::size_t{y} * Width, Width);
        }
    }
    // Closing writes the trailer through WriteToBytes, so it has to come before the vector is
    // returned.
    EGifCloseFile(gif, &error);
    return out;
}

// Of every frame as giflib reads it back, against the frames encoded.
double PSNR(const Bytes& file, const std::vector<Image>& frames)
{
    const std::optional<sorv::test::GiflibFile> read = sorv::test::ReadWithGiflib(file);
    if (!read || read->frames.size() != frames.size())
    {
        // A file that giflib cannot read, or one with the wrong number of frames, shows up as 0
        // dB.
        return 0.0;
    }
    double squared = 0.0;
    std::size_t samples = 0;
    for (std::size_t f = 0; f < frames.size(); ++f)
    {
        const sorv::test::GiflibFrame& frame = read->frames[f];
        for (std::size_t i = 0; i < frame.indices.size(); ++i)
        {
            const Color shown = read->colourOf(frame, frame.indices[i]);
            const Color& source = frames[f].data()[i];
            for (const auto& [a, b] : {std::pair{shown.r, source.r}, {shown.g, source.g}, {shown.b, source.b}})
            {
                squared += double(int(a) - int(b)) * double(int(a) - int(b));
                ++samples;
            }
        }
    }
    const double mse = squared / double(samples);
    // Identical frames would divide by zero, so they get a fixed 99 dB. A mean squared error of
    // 65.025 gives 10 * log10(65025 / 65.025) = 30 dB.
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::string Digest(const Bytes& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const uint8 byte : bytes)
    {
        // The XOR comes before the multiplication, which makes this FNV-1a and not FNV-1. The
        // product wraps modulo 2^32 by design.
        hash = (hash ^ byte) * 16777619u;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

// One iteration is one complete GIF of 30 frames. The last result outlives the loop, so the
// decoding for the PSNR and the digest stay out of the time.
template <class Encode> void Run(benchmark::State& state, Kind kind, Encode encode, bool withDigest)
{
    const std::vector<Image>& frames = Frames(kind);
    Bytes bytes;
    for (auto _ : state)
    {
        bytes = encode(frames);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["psnr_db"] = PSNR(bytes, frames);
    if (withDigest)
    {
        state.SetLabel("digest " + Digest(bytes));
    }
}

// The argument is cast straight to Kind and indexes an array of two, so only Screen and Noise may
// be registered.
void OursPlain(benchmark::State& state)
{
    Run(
        state, Kind(state.range(0)), [](const std::vector<Image>& f) { return EncodeOurs(f, false); }, true);
}

void OursDithered(benchmark::State& state)
{
    Run(
        state, Kind(state.range(0)), [](const std::vector<Image>& f) { return EncodeOurs(f, true); }, true);
}

void Giflib(benchmark::State& state)
{
    Run(state, Kind(state.range(0)), EncodeGiflib, false);
}

} // namespace

// Argument 0: screen-like frames; 1: noise.
BENCHMARK(OursPlain)->Arg(Screen)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(OursDithered)->Arg(Screen)->Arg(Noise)->Unit(benchmark::kMillisecond);
BENCHMARK(Giflib)->Arg(Screen)->Arg(Noise)->Unit(benchmark::kMillisecond);
