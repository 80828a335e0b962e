// Audio decoding and the FFT against the libraries called directly, on the
// same bytes in memory: a three-minute 44.1 kHz stereo song as Ogg Vorbis
// against libvorbisfile's ov_read and as MP3 against libmpg123 (scan, then
// decode), each into a preallocated buffer; the spectrum at each size
// against kissfft's real transform with the same magnitude pass, with FFTW
// (r2c, FFTW_MEASURE) as the floor. Each pair is registered side by side.
#include "engine/audio/CFFT.hpp"
#include "engine/audio/CMP3.hpp"
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/MemoryWriter.hpp"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kiss_fftr.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<sorv::uint8>;
constexpr sorv::uint32 Rate = 44100;
// 180 seconds make 7,938,000 frames, or 31,752,000 bytes of 16-bit stereo.
constexpr sorv::uint32 SongFrames = 180 * Rate;

// Two voices and a little noise, so both codecs have something to code.
const sorv::Wave& Song()
{
    // Made once, by the first caller; the encoders below are what call it, so its cost falls
    // outside the timed loops.
    static const sorv::Wave song = []
    {
        sorv::Wave wave(SongFrames, Rate);
        sorv::uint32 state = 1;
        for (sorv::uint32 i = 0; i < SongFrames; ++i)
        {
            const double t = static_cast<double>(i) / Rate;
            // A linear congruential generator with a fixed seed, wrapping at 32 bits: every run
            // encodes the same noise.
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits, 0 to 16,777,215, divided by 8,388,608 and less 1, give a value
            // from -1 to just under 1.
            const double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
            const double left = 0.3 * std::sin(2 * std::numbers::pi * 440 * t) + 0.02 * noise;
            const double right = 0.3 * std::sin(2 * std::numbers::pi * (660 + 50 * std::sin(t)) * t) + 0.02 * noise;
            // Tone and noise reach 0.32 at most, about 10,485 after scaling, so the cast to int16
            // cannot overflow.
            wave.samples[i] = {static_cast<sorv::int16>(left * 32767), static_cast<sorv::int16>(right * 32767)};
        }
        return wave;
    }();
    return song;
}

const Bytes& VorbisBytes()
{
    static const Bytes bytes = []
    {
        sorv::MemoryWriter writer;
        if (!sorv::EncodeOggVorbis(Song(), writer, 60, {}))
        {
            // An exception here leaves the static unset, so a later call would try the encoding
            // again.
            throw std::runtime_error("the benchmark's song could not be encoded");
        }
        sorv::ByteArray out = writer.takeBytes();
        return Bytes(out.data(), out.data() + out.size());
    }();
    return bytes;
}

const Bytes& MP3Bytes()
{
    static const Bytes bytes = []
    {
        lame_global_flags* lame = lame_init();
        lame_set_in_samplerate(lame, Rate);
        lame_set_num_channels(lame, 2);
        lame_set_brate(lame, 192);
        lame_init_params(lame);
        // LAME's worst case for one call: 1.25 bytes per frame plus 7,200, here 9,929,700 bytes.
        Bytes out(SongFrames + SongFrames / 4 + 7200);
        // Reads each frame as two neighbouring shorts, left then right, which needs a frame to be
        // two int16 without padding. The const_cast below is there only because LAME's interleaved
        // call takes a non-const pointer.
        const auto* frames = reinterpret_cast<const short*>(Song().samples.data());
        int size = lame_encode_buffer_interleaved(lame, const_cast<short*>(frames), SongFrames, out.data(),
                                                  static_cast<int>(out.size()));
        // The encoder holds back its last frames until the flush, which writes them right behind
        // the bytes so far; without it the song would lose its end.
        size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
        out.resize(static_cast<std::size_t>(size));
        lame_close(lame);
        return out;
    }();
    return bytes;
}

void DecodeVorbisThroughEngine(benchmark::State& state)
{
    const Bytes& input = VorbisBytes();
    for (auto _ : state)
    {
        // Made inside the loop so that each round reads from the first byte; making it is timed
        // along with the decoding.
        sorv::ByteArray reader(input.data(), static_cast<sorv::int64>(input.size()));
        const sorv::Wave wave = sorv::DecodeOggVorbis(reader);
        benchmark::DoNotOptimize(wave.samples.data());
    }
}

// A read position over bytes it does not own, passed as the void* source to the callbacks of both
// libraries. The bytes must outlive it, which the static songs do.
struct Memory
{
    const Bytes* bytes;
    std::size_t pos = 0;
};

void DecodeVorbisDirect(benchmark::State& state)
{
    const Bytes& input = VorbisBytes();
    // In libvorbisfile's order: read, seek, close, tell. There is nothing to close, hence the
    // null. Seek and tell are needed because ov_pcm_total knows the length only of a seekable
    // stream.
    const ov_callbacks callbacks{
        [](void* dst, size_t size, size_t count, void* source) -> size_t
        {
            auto* m = static_cast<Memory*>(source);
            // Cut to what is left; at the end this gives 0, which the library takes as the end of
            // the file.
            const std::size_t n = std::min(size * count, m->bytes->size() - m->pos);
            std::memcpy(dst, m->bytes->data() + m->pos, n);
            m->pos += n;
            return n;
        },
        [](void* source, ogg_int64_t offset, int whence) -> int
        {
            auto* m = static_cast<Memory*>(source);
            // 0, 1 and 2 are SEEK_SET, SEEK_CUR and SEEK_END. The target is clamped to the data,
            // so the subtraction in the read callback cannot wrap.
            const ogg_int64_t base = whence == 0   ? 0
                                     : whence == 1 ? static_cast<ogg_int64_t>(m->pos)
                                                   : static_cast<ogg_int64_t>(m->bytes->size());
            m->pos = static_cast<std::size_t>(std::clamp<ogg_int64_t>(base + offset, 0, m->bytes->size()));
            return 0;
        },
        nullptr, [](void* source) -> long { return static_cast<long>(static_cast<Memory*>(source)->pos); }};
    for (auto _ : state)
    {
        Memory memory{&input};
        OggVorbis_File file;
        ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
        // Four bytes a frame: two channels of 16 bits.
        std::vector<char> pcm(static_cast<std::size_t>(ov_pcm_total(&file, -1)) * 4);
        std::size_t at = 0;
        int link = 0;
        long got = 0;
        // One ov_read returns only part of the song, so the loop goes on until the buffer is full,
        // the stream ends (0) or an error comes (negative). The arguments 0, 2, 1 ask for
        // little-endian, 16-bit, signed samples.
        while (at < pcm.size() &&
               (got = ov_read(&file, pcm.data() + at, static_cast<int>(std::min<std::size_t>(4096, pcm.size() - at)), 0,
                              2, 1, &link)) > 0)
        {
            at += static_cast<std::size_t>(got);
        }
        ov_clear(&file);
        benchmark::DoNotOptimize(pcm.data());
    }
}

void DecodeMP3ThroughEngine(benchmark::State& state)
{
    const Bytes& input = MP3Bytes();
    sorv::CMP3 mp3;
    // Started once before the loop, so loading the library is not timed.
    if (!mp3.init())
    {
        state.SkipWithError("libmpg123.so.0 is not installed");
        return;
    }
    for (auto _ : state)
    {
        sorv::ByteArray reader(input.data(), static_cast<sorv::int64>(input.size()));
        const sorv::Wave wave = mp3.decode(reader);
        benchmark::DoNotOptimize(wave.samples.data());
    }
}

void DecodeMP3Direct(benchmark::State& state)
{
    const Bytes& input = MP3Bytes();
    mpg123_init();
    for (auto _ : state)
    {
        Memory memory{&input};
        mpg123_handle* h = mpg123_new(nullptr, nullptr);
        // Gapless decoding cuts off the delay and padding that the encoder put around the song.
        mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // Clears the accepted formats so that the next call leaves just one, 44.1 kHz 16-bit
        // stereo. The four bytes a frame of the buffer below rely on it.
        mpg123_format_none(h);
        mpg123_format(h, Rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The callbacks must be in place before mpg123_open_handle, which starts to read through
        // them. The cleanup callback is null because `memory` lives on the stack.
        mpg123_replace_reader_handle(
            h,
            [](void* source, void* dst, size_t count) -> ssize_t
            {
                auto* m = static_cast<Memory*>(source);
                const std::size_t n = std::min(count, m->bytes->size() - m->pos);
                std::memcpy(dst, m->bytes->data() + m->pos, n);
                m->pos += n;
                return static_cast<ssize_t>(n);
            },
            [](void* source, off_t offset, int whence) -> off_t
            {
                auto* m = static_cast<Memory*>(source);
                const off_t base = whence == 0   ? 0
                                   : whence == 1 ? static_cast<off_t>(m->pos)
                                                 : static_cast<off_t>(m->bytes->size());
                m->pos = static_cast<std::size_t>(std::clamp<off_t>(base + offset, 0, m->bytes->size()));
                // Like lseek, this returns the new position, where the Vorbis callback returns 0
                // for success.
                return static_cast<off_t>(m->pos);
            },
            nullptr);
        mpg123_open_handle(h, &memory);
        // The scan goes through the whole stream, so mpg123_length is exact instead of estimated;
        // the seek then puts decoding at the first sample.
        mpg123_scan(h);
        std::vector<unsigned char> pcm(static_cast<std::size_t>(mpg123_length(h)) * 4);
        mpg123_seek(h, 0, SEEK_SET);
        std::size_t at = 0;
        size_t done = 0;
        // MPG123_NEW_FORMAT announces the output format and is no failure, so the loop goes on
        // after it. The end of the stream or an error stops it.
        for (int r = MPG123_OK; at < pcm.size() && (r == MPG123_OK || r == MPG123_NEW_FORMAT);)
        {
            r = mpg123_read(h, pcm.data() + at, pcm.size() - at, &done);
            at += done;
        }
        mpg123_close(h);
        mpg123_delete(h);
        benchmark::DoNotOptimize(pcm.data());
    }
}

// Two sines whose sum stays within 0.75. The values depend on n alone, so the three spectrum
// benchmarks analyse the same input at each size.
std::vector<float> Signal(std::size_t n)
{
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        x[i] = static_cast<float>(0.5 * std::sin(0.01 * i) + 0.25 * std::sin(0.37 * i));
    }
    return x;
}

void SpectrumThroughEngine(benchmark::State& state)
{
    // The size index: 0 gives 256 samples, and each step doubles them up to 16,384 at 6.
    const auto index = static_cast<sorv::uint32>(state.range(0));
    const std::vector<float> x = Signal(256u << index);
    sorv::CFFT fft;
    if (!fft.init())
    {
        state.SkipWithError("the FFT did not start");
        return;
    }
    for (auto _ : state)
    {
        const sorv::FFTSpectrum spectrum = fft.analyze(x.data(), static_cast<sorv::uint32>(x.size()), Rate, index);
        benchmark::DoNotOptimize(spectrum.magnitudes);
    }
}

void SpectrumKissFFT(benchmark::State& state)
{
    const std::size_t n = 256u << state.range(0);
    const std::vector<float> x = Signal(n);
    // The tables are set up once, outside the timed loop.
    kiss_fftr_cfg config = kiss_fftr_alloc(static_cast<int>(n), 0, nullptr, nullptr);
    // A real transform of n samples gives n / 2 + 1 bins; the magnitude pass leaves out the last
    // one, at half the sampling rate.
    std::vector<kiss_fft_cpx> bins(n / 2 + 1);
    std::vector<float> magnitudes(n / 2);
    // Makes a magnitude read as an amplitude: at n = 256 a sine of amplitude 0.5 centred on a bin
    // gives 64 there, and 64 x 2 / 256 is 0.5.
    const float scale = 2.0f / static_cast<float>(n);
    for (auto _ : state)
    {
        kiss_fftr(config, x.data(), bins.data());
        for (std::size_t k = 0; k < n / 2; ++k)
        {
            magnitudes[k] = std::sqrt(bins[k].r * bins[k].r + bins[k].i * bins[k].i) * scale;
        }
        benchmark::DoNotOptimize(magnitudes.data());
    }
    kiss_fftr_free(config);
}

void SpectrumFFTW(benchmark::State& state)
{
    const std::size_t n = 256u << state.range(0);
    const std::vector<float> x = Signal(n);
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    // FFTW_MEASURE times trial transforms and overwrites both arrays, so the signal may be copied
    // in only after planning.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_MEASURE);
    std::vector<float> magnitudes(n / 2);
    const float scale = 2.0f / static_cast<float>(n);
    for (auto _ : state)
    {
        // The copy into the plan's own input array is part of the measured time.
        std::copy(x.begin(), x.end(), in);
        fftwf_execute(plan);
        for (std::size_t k = 0; k < n / 2; ++k)
        {
            magnitudes[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) * scale;
        }
        benchmark::DoNotOptimize(magnitudes.data());
    }
    // The plan refers to both arrays and goes first; memory from fftwf_alloc must be released with
    // fftwf_free.
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}

} // namespace

BENCHMARK(DecodeVorbisThroughEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeVorbisDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeMP3ThroughEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeMP3Direct)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends: seven sizes, the same for all three transforms.
BENCHMARK(SpectrumThroughEngine)->DenseRange(0, 6);
BENCHMARK(SpectrumKissFFT)->DenseRange(0, 6);
BENCHMARK(SpectrumFFTW)->DenseRange(0, 6);
