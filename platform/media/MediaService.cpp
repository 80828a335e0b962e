/*
 * Builds the table once; its initialisers match MediaService's members by position.
 */
#include "platform/media/MediaService.hpp"

namespace sorv::platform::media {

const MediaService& LinkedMediaService()
{
    static const MediaService service{RouteLog, DecodeAudio, ReadTags, QueryEncoder, HasMuxer, EncodeAudio};
    return service;
}

} // namespace sorv::platform::media
