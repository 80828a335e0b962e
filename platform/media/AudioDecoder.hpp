#pragma once
// Decoding of the first audio stream of a container into interleaved 16-bit
// stereo at the stream's first rate: mono is copied into both channels,
// more than two channels are mixed down, and a format that changes
// mid-stream is converted to the first one.

#include "platform/media/ByteStreams.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sorv::platform::media {

enum class DecodeStatus
{
    Decoded,
    // Not one of the accepted containers, or unreadable.
    NotAContainer,
    // No audio stream, or none the accepted decoders take.
    NoAudio,
    // The container broke off with an error, or the sink refused.
    ReadError,
};

struct DecodeResult
{
    DecodeStatus status = DecodeStatus::NotAContainer;
    // The rate of the frames given to the sink; 0 when none came.
    int rate = 0;
};

// Takes each converted run of stereo frames as it comes; false stops the
// decoding with ReadError.
using StereoSink = std::function<bool(const std::int16_t* stereo, std::size_t frames)>;

// The output rate is the first frame's, clamped to minRate..maxRate.
DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink);

} // namespace sorv::platform::media
