#pragma once
// What the media component hands to the player and the video writer: the
// media layer's service table, FFmpeg 5.1 (platform/media).

#include "platform/media/MediaService.hpp"

namespace sorv {

struct MFFunctions
{
    const platform::media::MediaService* service = nullptr;
};

} // namespace sorv
