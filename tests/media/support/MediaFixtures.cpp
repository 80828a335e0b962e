/*
 * Builds test tones in memory, moves media bytes to and from disk, and scores how closely a
 * decoded wave matches a pure sine. A tone is synthesised as 16-bit PCM, run through the service's
 * encoder into a memory writer, and returned as plain bytes. A failed encode or an unopenable file
 * gives empty bytes, so callers see failure as emptiness.
 */
#include "tests/media/support/MediaFixtures.hpp"

#include "engine/core/MemoryWriter.hpp"
#include "engine/media/MediaByteStreams.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace sorv::test {

MediaBytes MakeToneFile(const ToneFile& file, const platform::media::MediaService& service)
{
    // The cast drops a partial frame: 0.5 s at 11025 Hz gives 5512 frames, not 5512.5.
    const auto frames = static_cast<std::size_t>(file.seconds * file.rate);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(file.channels));
    for (std::size_t i = 0; i < frames; ++i)
    {
        for (int c = 0; c < file.channels; ++c)
        {
            const double t = static_cast<double>(i) / file.rate;
            // Samples are interleaved by frame: in stereo, frame 3 fills indices 6 and 7.
            samples[i * file.channels + c] =
                static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * (440 + 110 * c) * t));
        }
    }
    platform::media::EncodeSettings settings;
    settings.encoder = file.encoder;
    settings.muxer = file.muxer;
    settings.bitRate = file.bitRate;
    settings.tags = file.tags;
    MemoryWriter writer;
    WriterOutput output(writer);
    const platform::media::PcmInput input{samples.data(), frames, file.channels, file.rate};
    if (service.encodeAudio(input, settings, output) != platform::media::EncodeStatus::Encoded)
    {
        return {};
    }
    const ByteArray bytes = writer.takeBytes();
    return MediaBytes(bytes.data(), bytes.data() + bytes.size());
}

void WriteMediaFile(const std::filesystem::path& path, const MediaBytes& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are flushed before a
    // caller reopens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

MediaBytes ReadMediaFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return MediaBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double ToneSNR(const Wave& wave, double frequency, bool right)
{
    // Of 1000 samples, 250 to 749 are measured, which keeps codec padding at the ends out of the
    // noise.
    const std::size_t first = wave.size() / 4;
    const std::size_t last = first + wave.size() / 2;
    // Least squares over sin and cos of the frequency.
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (std::size_t i = first; i < last; ++i)
    {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / wave.samplingRate;
        const double s = std::sin(phase);
        const double c = std::cos(phase);
        const double y = right ? wave.samples[i].right : wave.samples[i].left;
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y * s;
        yc += y * c;
    }
    // Solves the 2x2 normal equations by Cramer's rule. The determinant is zero at frequency 0,
    // where the sine vanishes, so the frequency must be above that.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    double signal = 0;
    double noise = 0;
    for (std::size_t i = first; i < last; ++i)
    {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / wave.samplingRate;
        const double fit = a * std::sin(phase) + b * std::cos(phase);
        const double y = right ? wave.samples[i].right : wave.samples[i].left;
        signal += fit * fit;
        noise += (y - fit) * (y - fit);
    }
    // The floor avoids dividing by zero on an exact fit. Signal energy 100 times the residual
    // gives 20 dB.
    return 10 * std::log10(signal / std::max(noise, 1e-9));
}

} // namespace sorv::test
