#pragma once
// Decoding of the first audio stream of a container into interleaved 16-bit
// stereo at the stream's first rate: mono is copied into both channels,
// more than two channels are mixed down, and a format that changes
// mid-stream is converted to the first one.

#include "platform/media/ByteStreams.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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
    // Set when the file is of an accepted kind but damaged: why it failed
    // (its headers unreadable, a packet cut short or refused, or its data
    // ending before its stream does). A decode stopped by damage is never
    // Decoded.
    std::string damage;
};

// Takes each converted run of stereo frames as it comes; false stops the
// decoding with ReadError.
using StereoSink = std::function<bool(const std::int16_t* stereo, std::size_t frames)>;

// The output rate is the first frame's, clamped to minRate..maxRate. A
// decode that ends short of its stream fails: what came out before may
// already have reached the sink.
DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink);

} // namespace sorv::platform::media
