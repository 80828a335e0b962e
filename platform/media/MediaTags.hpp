#pragma once
// A file's duration, bit rate and text tags, as the container states them.

#include "platform/media/ByteStreams.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sorv::platform::media {

struct MediaTags
{
    // 0 when the container states none.
    std::int64_t durationMs = 0;
    // The first audio stream's, else the container's; 0 when neither.
    std::int64_t bitRate = 0;
    // UTF-8; empty when absent.
    std::string title;
    std::string artist;
    std::string album;
    std::string albumArtist;
    std::string date;
    std::string track;
};

// Empty when the input is not an accepted container.
std::optional<MediaTags> ReadTags(ByteInput& input);

} // namespace sorv::platform::media
