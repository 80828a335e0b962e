#pragma once
// Audio files made in the tests with the reference libraries themselves,
// and a walk over Ogg pages.

#include "engine/audio/Wave.hpp"
#include "engine/core/Types.hpp"

#include <string>
#include <vector>

namespace sorv::test {

using Bytes = std::vector<uint8>;

// A sine of the frequency in both channels at amplitude 0.5.
Wave SineWave(uint32 frames, uint32 rate, double frequency);
// The dominant frequency of a Wave (its middle 8192 frames), in Hz; 0 when
// the FFT does not start.
double DominantFrequency(const Wave& wave);

// An Ogg Vorbis file of the given channel count (values ramp per channel),
// written straight with libvorbisenc.
Bytes VorbisFile(int channels, uint32 frames, uint32 rate);
// MP3 through libmp3lame, with its LAME tag, of a sine at the frequency.
Bytes MP3File(int channels, uint32 frames, uint32 rate, double frequency);

struct OggPageInfo
{
    bool bos = false;
    bool eos = false;
    int64 granule = 0;
    int segments = 0;
    int packets = 0;
};
struct OggPacketInfo
{
    int64 packetNumber = 0;
    std::vector<uint8> bytes;
};
// Every page and packet of the first logical stream; empty when a page is
// damaged.
std::vector<OggPageInfo> OggPages(const Bytes& file);
std::vector<OggPacketInfo> OggPackets(const Bytes& file);

} // namespace sorv::test
