#include "engine/audio/CMP3.hpp"
#include "engine/core/ComponentFactories.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/media/CMF.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/VideoReadBack.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sorv {
namespace {

// A sweep from 200 Hz to 6 kHz over the Wave's length: no two stretches
// alike, so a lost or added start shows as lag.
double Chirp(double t, double seconds)
{
    constexpr double f0 = 200;
    constexpr double f1 = 6000;
    return 0.5 * std::sin(2 * std::numbers::pi * (f0 * t + (f1 - f0) * t * t / (2 * seconds)));
}

Wave ChirpWave(std::size_t frames, uint32 rate)
{
    Wave wave(frames, rate);
    const double seconds = static_cast<double>(frames) / rate;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const auto v = static_cast<int16>(std::lround(32767 * Chirp(static_cast<double>(i) / rate, seconds)));
        wave.samples[i] = {v, v};
    }
    return wave;
}

// The decoded left channel against the chirp at the decoded rate, over the
// middle half: the lag that fits best (decoded frame i + lag holds the
// source's instant i) and the signal to residual at that lag, in dB.
constexpr long MaxLag = 2300;

struct Fit
{
    long lag = 0;
    double snr = 0;
};

Fit FitChirp(const std::vector<double>& decoded, double seconds, double rate)
{
    const auto expected = static_cast<long>(std::lround(seconds * rate));
    std::vector<double> reference(static_cast<std::size_t>(expected));
    for (long i = 0; i < expected; ++i)
    {
        reference[static_cast<std::size_t>(i)] = Chirp(static_cast<double>(i) / rate, seconds);
    }
    const auto residual = [&](long first, long count, long lag)
    {
        double signal = 0;
        double noise = 0;
        for (long i = first; i < first + count; ++i)
        {
            const double ref = reference[static_cast<std::size_t>(i)];
            const long at = i + lag;
            const double y =
                at >= 0 && at < static_cast<long>(decoded.size()) ? decoded[static_cast<std::size_t>(at)] : 0.0;
            signal += ref * ref;
            noise += (y - ref) * (y - ref);
        }
        return 10 * std::log10(signal / std::max(noise, 1e-12));
    };
    // The lag from a short stretch in the middle (the sweep never repeats
    // itself), the fit from the middle half.
    const long middle = expected / 2;
    long lag = 0;
    double best = residual(middle, 1024, 0);
    for (long l = -MaxLag; l <= MaxLag; ++l)
    {
        const double snr = residual(middle, 1024, l);
        if (snr > best)
        {
            best = snr;
            lag = l;
        }
    }
    return {lag, residual(expected / 4, expected / 2, lag)};
}

std::vector<double> LeftOf(const Wave& wave)
{
    std::vector<double> left;
    for (const WaveSample& s : wave.samples)
    {
        left.push_back(s.left / 32768.0);
    }
    return left;
}

// The file as the media library reads it, apart from our own readers.
std::vector<double> LibraryLeft(const std::filesystem::path& path, int& rate)
{
    test::MemoryInput input(test::ReadMediaFile(path));
    std::vector<double> left;
    const platform::media::DecodeResult result =
        platform::media::DecodeAudio(input, 8000, 192000,
                                     [&](const std::int16_t* stereo, std::size_t frames)
                                     {
                                         for (std::size_t i = 0; i < frames; ++i)
                                         {
                                             left.push_back(stereo[2 * i] / 32768.0);
                                         }
                                         return true;
                                     });
    rate = result.rate;
    return left;
}

struct SavingEngine
{
    SavingEngine()
        : engine(
              []
              {
                  ComponentFactories factories;
                  factories.set<ISorvantMF>([] { return new CMF(platform::media::LinkedMediaService()); });
                  factories.set<ISorvantMP3>([] { return new CMP3(CMP3::LibraryName); });
                  return factories;
              }())
    {
        SorvantEngine::GetMF()->init();
        SorvantEngine::GetMP3()->init();
    }
    SorvantEngine engine;
};

TEST(SavedLength, EveryFormatKeepsTheLengthAndTheStart)
{
    struct Format
    {
        const char* extension;
        // The rate the file decodes at; 0: the Wave's.
        uint32 decodedRate;
        // Frames the decoded length may exceed the source by: a container
        // without a field for the end padding rounds up to the codec's
        // frame. An M4A's edit list ends it exactly in our readers (the
        // library's own command-line player still plays its last packet
        // whole).
        long slack;
        double minSNR;
    };
    const Format formats[] = {
        {"mp3", 0, 0, 20}, {"m4a", 44100, 0, 20}, {"wma", 44100, 2047, 20}, {"opus", 48000, 1, 20}, {"ogg", 0, 0, 20},
    };
    const SavingEngine media;
    const auto folder = test::NewScratchFolder();
    for (const Format& format : formats)
    {
        for (const uint32 rate : {22050u, 44100u, 48000u})
        {
            for (const std::size_t frames : {std::size_t{1}, std::size_t{1000}, std::size_t{44100}})
            {
                const std::string name = std::to_string(frames) + "-" + std::to_string(rate) + "." + format.extension;
                SCOPED_TRACE(name);
                const Wave source = ChirpWave(frames, rate);
                ASSERT_TRUE(source.save(test::PathText(folder / name)));
                const double seconds = static_cast<double>(frames) / rate;
                const uint32 decodedRate = format.decodedRate ? format.decodedRate : rate;
                const auto expected = static_cast<long>(std::lround(seconds * decodedRate));
                // Too short for the codec: padded, never empty.
                const long least = std::max(expected, 1L);
                int libraryRate = 0;
                const std::vector<double> library = LibraryLeft(folder / name, libraryRate);
                const Wave loaded = Wave::Load(test::PathText(folder / name));
                EXPECT_EQ(loaded.samplingRate, decodedRate);
                EXPECT_EQ(libraryRate, static_cast<int>(decodedRate));
                for (const auto& [reader, decoded] :
                     {std::pair{"own reader", LeftOf(loaded)}, std::pair{"media library", library}})
                {
                    SCOPED_TRACE(reader);
                    const auto length = static_cast<long>(decoded.size());
                    const long slack = frames < 2048 ? std::max(format.slack, 2047L) : format.slack;
                    EXPECT_GE(length, least);
                    EXPECT_LE(length, least + slack);
                    // A short Wave may be padded up to the codec's frame; the
                    // lag and fidelity are measured on a long one.
                    if (frames >= 44100)
                    {
                        const Fit fit = FitChirp(decoded, seconds, decodedRate);
                        EXPECT_LE(std::abs(fit.lag), 1);
                        EXPECT_GT(fit.snr, format.minSNR);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace sorv
