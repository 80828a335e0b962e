#pragma once
// Sound files made by the media layer's own encoders, and measures of how
// well a decoded tone survived.

#include "engine/audio/Wave.hpp"
#include "platform/media/LinkedMediaService.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sorv::test {

using MediaBytes = std::vector<std::uint8_t>;
using MediaTagList = std::vector<std::pair<std::string, std::string>>;

struct ToneFile
{
    std::string encoder;
    std::string muxer;
    int channels = 2;
    int rate = 44100;
    double seconds = 1.0;
    std::int64_t bitRate = 128000;
    MediaTagList tags;
};

// Channel c holds a sine of 440 + 110 c Hz at half scale, encoded by the
// service's encoder.
MediaBytes MakeToneFile(const ToneFile& file,
                        const platform::media::MediaService& service = platform::media::LinkedMediaService());
void WriteMediaFile(const std::filesystem::path& path, const MediaBytes& bytes);
MediaBytes ReadMediaFile(const std::filesystem::path& path);

// Signal to residual, in dB, of one channel against the best-fitting sine
// of the frequency (so the codec's delay does not count), over the middle
// half of the Wave.
double ToneSNR(const Wave& wave, double frequency, bool right);

} // namespace sorv::test
