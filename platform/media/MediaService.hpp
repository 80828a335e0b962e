#pragma once
// The media layer's service as one table, which the media component copies
// and hands to the player and the writer. Tests replace single entries (an
// encoder that is missing) without touching the library.

#include "platform/media/AudioDecoder.hpp"
#include "platform/media/AudioEncoder.hpp"
#include "platform/media/MediaLog.hpp"
#include "platform/media/MediaTags.hpp"

namespace sorv::platform::media {

struct MediaService
{
    void (*routeLog)(LogSink sink) = nullptr;
    DecodeResult (*decodeAudio)(ByteInput& input, int minRate, int maxRate, const StereoSink& sink) = nullptr;
    std::optional<MediaTags> (*readTags)(ByteInput& input) = nullptr;
    EncoderInfo (*queryEncoder)(const std::string& name) = nullptr;
    bool (*hasMuxer)(const std::string& name) = nullptr;
    EncodeStatus (*encodeAudio)(const PcmInput& input, const EncodeSettings& settings, ByteOutput& output) = nullptr;
};

// The table of the linked library.
const MediaService& LinkedMediaService();

} // namespace sorv::platform::media
