#pragma once
// The encoder, container and rates each saved format is written with.

#include "engine/audio/AudioFormat.hpp"
#include "engine/core/Optional.hpp"

#include <string>

namespace sorv {

struct AudioOutputSettings
{
    std::string encoder;
    std::string muxer;
    uint32 bitRate = 0;
    // 0: the Wave's own rate (resampled to the nearest the encoder takes).
    uint32 sampleRate = 0;
    uint32 channels = 2;
};

// AAC by quality 0..3: 96, 128, 160, 192 kbit/s at 44100 Hz.
Optional<uint32> AACBitRate(int32 quality);
// MP3 by index 0..13: 32 to 320 kbit/s.
Optional<uint32> MP3BitRate(int32 index);

inline constexpr uint32 WMABitRate = 128000;
inline constexpr uint32 AACSampleRate = 44100;
inline constexpr uint32 WMASampleRate = 44100;

// The container each format is written in: mp3, ipod (an .m4a) or asf.
const char* MuxerOf(AudioFormat format);
// The encoder each format is made with: libmp3lame, aac or wmav2.
const char* EncoderOf(AudioFormat format);

} // namespace sorv
