#pragma once
// Encoding of interleaved 16-bit samples with one of the library's encoders
// into one of its muxers, written through a seekable byte sink. A rate the
// encoder refuses is resampled to the nearest one it takes.

#include "platform/media/ByteStreams.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace sorv::platform::media {

struct EncoderInfo
{
    bool found = false;
    bool audio = false;
    // How many sample formats it takes.
    int sampleFormats = 0;
    // The rates it takes; empty when it takes any.
    std::vector<int> rates;
};

EncoderInfo QueryEncoder(const std::string& name);
bool HasMuxer(const std::string& name);
// The rate itself when rates is empty or holds it; else the closest one.
// Inline, as the engine asks it without the library's code.
inline int NearestSupportedRate(const std::vector<int>& rates, int rate)
{
    if (rates.empty())
    {
        return rate;
    }
    return *std::min_element(rates.begin(), rates.end(),
                             [rate](int a, int b) { return std::abs(a - rate) < std::abs(b - rate); });
}

struct PcmInput
{
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    int channels = 2;
    int rate = 44100;
};

struct EncodeSettings
{
    std::string encoder;
    std::string muxer;
    std::int64_t bitRate = 0;
    // 0: the input's.
    int outputRate = 0;
    int outputChannels = 0;
    // The container has no field for the encoder's start delay, which
    // decoders then take from the audio: that many frames of silence go
    // first, so that what is taken is silence.
    bool primeEncoderDelay = false;
    // Decoders keep nothing of a stream shorter than one encoder frame:
    // such a stream is padded with silence to a whole frame.
    bool padToWholeFrame = false;
    // Container tags by the library's keys (title, artist, date, track ...).
    std::vector<std::pair<std::string, std::string>> tags;
};

enum class EncodeStatus
{
    Encoded,
    NoEncoder,
    NoMuxer,
    EncoderRefused,
    HeaderRefused,
    EncodeFailed,
    TrailerFailed,
};

// A run that wrote no audio packet fails.
EncodeStatus EncodeAudio(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output);

} // namespace sorv::platform::media
