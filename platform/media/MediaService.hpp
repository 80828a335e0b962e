#pragma once
// The media layer's service as one table, which the media component copies
// and hands to the player and the writer: the library's code linked
// (LinkedMediaService.hpp) or its module opened on first use
// (OnDemandMediaService.hpp). Tests replace single entries (an encoder that
// is missing) without touching the library.

#include "platform/media/AudioDecoder.hpp"
#include "platform/media/AudioEncoder.hpp"
#include "platform/media/MediaLog.hpp"
#include "platform/media/MediaTags.hpp"
#include "platform/media/VideoFrames.hpp"

namespace sorv::platform::media {

struct MediaService
{
    void (*routeLog)(LogSink sink) = nullptr;
    DecodeResult (*decodeAudio)(ByteInput& input, int minRate, int maxRate, const StereoSink& sink) = nullptr;
    std::optional<MediaTags> (*readTags)(ByteInput& input) = nullptr;
    EncoderInfo (*queryEncoder)(const std::string& name) = nullptr;
    bool (*hasMuxer)(const std::string& name) = nullptr;
    EncodeStatus (*encodeAudio)(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output) = nullptr;
    std::unique_ptr<PlaybackSession> (*openPlayback)(ByteInput& input) = nullptr;
    OpenedVideoEncoder (*openVideoEncoder)(const VideoEncoderSettings& settings, ByteOutput& output) = nullptr;
    std::unique_ptr<FrameEncoder> (*openFrameEncoder)(const FrameEncoderSettings& settings) = nullptr;
    // Where the one line that says why the library could not be loaded
    // goes; set it before the first call that needs the library.
    void (*routeLoadFailure)(LogSink sink) = nullptr;
    // The library loaded if it was not: false when it cannot be.
    bool (*startUp)() = nullptr;
};

} // namespace sorv::platform::media
