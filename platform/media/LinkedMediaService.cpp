/*
 * Hands out a single table of the media functions linked into the program, built on the first
 * call; loading does nothing and the loaded query answers true.
 */
#include "platform/media/LinkedMediaService.hpp"

namespace sorv::platform::media {

namespace {

// The linked library is there from the start.
void NeverFailsToLoad(LogSink)
{
}

bool AlreadyLoaded()
{
    return true;
}

} // namespace

const MediaService& LinkedMediaService()
{
    // Filled by position, so the order must match MediaService.
    static const MediaService service{RouteLog,         DecodeAudio,      ReadTags,     QueryEncoder,
                                      HasMuxer,         EncodeAudio,      OpenPlayback, OpenVideoEncoder,
                                      OpenFrameEncoder, NeverFailsToLoad, AlreadyLoaded};
    return service;
}

} // namespace sorv::platform::media
