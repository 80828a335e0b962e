/*
 * Turns quality choices into bit rates through fixed tables, and audio formats into the names of
 * the FFmpeg muxer and encoder that produce them.
 */
#include "engine/media/AudioOutputSettings.hpp"

#include <array>

namespace sorv {

namespace {

constexpr std::array<uint32, 4> AACKbps{96, 128, 160, 192};
constexpr std::array<uint32, 14> MP3Kbps{32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

// Looks up a step and converts kilobits to bits per second: index 2 of the AAC table gives 160 *
// 1000 = 160000. A negative index or one past the end gives an empty result instead of the nearest
// step.
template <std::size_t N> Optional<uint32> BitRateAt(const std::array<uint32, N>& kbps, int32 index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= N)
    {
        return {};
    }
    return kbps[static_cast<std::size_t>(index)] * 1000;
}

} // namespace

Optional<uint32> AACBitRate(int32 quality)
{
    return BitRateAt(AACKbps, quality);
}

Optional<uint32> MP3BitRate(int32 index)
{
    return BitRateAt(MP3Kbps, index);
}

const char* MuxerOf(AudioFormat format)
{
    switch (format)
    {
    case AudioFormat::MP3:
        return "mp3";
    case AudioFormat::AAC:
        // FFmpeg's name for its muxer of M4A files, the MPEG-4 container for AAC.
        return "ipod";
    case AudioFormat::WMA:
        return "asf";
    default:
        return "";
    }
}

const char* EncoderOf(AudioFormat format)
{
    switch (format)
    {
    case AudioFormat::MP3:
        return "libmp3lame";
    case AudioFormat::AAC:
        return "aac";
    // There is no encoder of the professional variant; the second
    // generation is what every player reads.
    case AudioFormat::WMA:
        return "wmav2";
    default:
        return "";
    }
}

} // namespace sorv
