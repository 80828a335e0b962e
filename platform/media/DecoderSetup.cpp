/*
 * Picks the first audio stream of an opened container and opens a decoder for a stream, provided
 * the decoder's name is on the caller's list.
 */
#include "platform/media/DecoderSetup.hpp"

#include "platform/media/ByteIO.hpp"

extern "C"
{
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
}

namespace sorv::platform::media {

int FirstAudioStream(const AVFormatContext& input)
{
    for (unsigned i = 0; i < input.nb_streams; ++i)
    {
        if (input.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CodecContextPtr OpenDecoder(const AVStream& stream, const char* codecs)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    // The test is on the decoder's name, not the stream's format: MP3 may be served by mp3 or
    // mp3float, so a list has to name the one the library picks.
    if (!codec || !av_match_list(codec->name, codecs, ','))
    {
        return nullptr;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
    {
        return nullptr;
    }
    // One thread: the output must not depend on the machine, and the
    // library's log callback then runs on the caller's thread.
    context->thread_count = 1;
    av_opt_set(context.get(), "max_pixels", MaxPicturePixels, 0);
    // Tells the decoder the unit of the packets' timestamps, which it needs when it drops samples
    // at the start.
    context->pkt_timebase = stream.time_base;
    context->codec_whitelist = av_strdup(codecs);
    if (!context->codec_whitelist || avcodec_open2(context.get(), codec, nullptr) < 0)
    {
        return nullptr;
    }
    return context;
}

} // namespace sorv::platform::media
