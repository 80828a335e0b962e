#pragma once
// Decoding of the first audio stream of a container into interleaved 16-bit
// stereo at the stream's first rate: mono is copied into both channels,
// more than two channels are mixed down, and a format that changes
// mid-stream is converted to the first one.

#include "platform/media/ByteStreams.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorv::platform::media {

enum class DecodeStatus
{
    Decoded,
    // Not one of the accepted containers, or unreadable.
    NotAContainer,
    // No audio stream, or none the accepted decoders take.
    NoAudio,
    // Reading the file failed, nothing in it decoded, or the sink refused.
    ReadError,
};

struct DecodeResult
{
    DecodeStatus status = DecodeStatus::NotAContainer;
    // The rate of the frames given to the sink; 0 when none came.
    int rate = 0;
    // Set when the file is of an accepted kind but damaged. With Decoded,
    // what was passed over (packets the decoder refused, packets cut short,
    // a container that broke off, data ending before its header's length):
    // what came is sound the sink keeps. Otherwise why nothing counts: the
    // headers unreadable, the file unreadable, or nothing in it decoding.
    std::string damage;
    // What came out, and the length the stream's header gives, if any.
    double seconds = 0.0;
    std::optional<double> declaredSeconds;
};

// Takes each converted run of stereo frames as it comes; false stops the
// decoding with ReadError.
using StereoSink = std::function<bool(const std::int16_t* stereo, std::size_t frames)>;

// The output rate is the first frame's, clamped to minRate..maxRate. As a
// player does, the decode skips what its decoder refuses and ends where the
// file does; it fails only where the reader itself fails, and then what
// came out before may already have reached the sink.
DecodeResult DecodeAudio(ByteInput& input, int minRate, int maxRate, const StereoSink& sink);

} // namespace sorv::platform::media
