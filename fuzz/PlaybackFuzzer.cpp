// Bytes of an unknown video file through the media layer's playback: the
// session opened over them, its first frames and sound, a rewind and the
// first frame again.
#include "engine/core/ByteArray.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "fuzz/QuietLogger.hpp"
#include "platform/media/LinkedMediaService.hpp"

#include <cstdlib>

namespace {

constexpr int FramesTaken = 8;

void CheckFrame(const sorv::platform::media::VideoFrame& frame)
{
    const auto expected = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
    if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() != expected)
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorv::fuzz::QuietLogger quiet;
    const sorv::platform::media::MediaService& media = sorv::platform::media::LinkedMediaService();
    // The library's own lines are dropped too.
    static const bool silenced = (media.routeLog(nullptr), true);
    static_cast<void>(silenced);
    sorv::ByteArray reader(data, static_cast<sorv::int64>(size));
    sorv::ReaderInput input(reader);
    const auto session = media.openPlayback(input);
    if (!session)
    {
        return 0;
    }
    sorv::platform::media::VideoFrame frame;
    for (int i = 0; i < FramesTaken && session->nextVideoFrame(frame); ++i)
    {
        CheckFrame(frame);
    }
    std::vector<std::int16_t> samples;
    for (int i = 0; i < FramesTaken && session->nextAudio(samples); ++i)
    {
        if (samples.size() % 2 != 0)
        {
            std::abort();
        }
    }
    if (session->rewind() && session->nextVideoFrame(frame))
    {
        CheckFrame(frame);
    }
    return 0;
}
