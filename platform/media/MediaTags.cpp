/*
 * Reads a file's duration, bit rate and text tags from its opened container. ReadTags puts an IO
 * context over the input, opens the container on it and picks the first audio stream; Tag then
 * looks up each text. A file without audio still gives the container's own values.
 */
#include "platform/media/MediaTags.hpp"

#include "platform/media/ByteIO.hpp"
#include "platform/media/DecoderSetup.hpp"

namespace sorv::platform::media {

namespace {

// The container's tag, else the audio stream's (some demuxers keep them
// there).
std::string Tag(const AVFormatContext& container, const AVStream* stream, const char* key)
{
    for (const AVDictionary* dictionary : {static_cast<const AVDictionary*>(container.metadata),
                                           stream ? static_cast<const AVDictionary*>(stream->metadata) : nullptr})
    {
        // A null dictionary simply holds no entry, so a missing stream needs no check here.
        if (const AVDictionaryEntry* entry = av_dict_get(dictionary, key, nullptr, 0); entry && entry->value)
        {
            return entry->value;
        }
    }
    return {};
}

} // namespace

std::optional<MediaTags> ReadTags(ByteInput& input)
{
    // Declared before the container so that it is destroyed after it.
    IOContextPtr io = MakeInputIO(input);
    InputContextPtr container = OpenInput(io.get());
    if (!container)
    {
        return std::nullopt;
    }
    const int index = FirstAudioStream(*container);
    const AVStream* stream = index < 0 ? nullptr : container->streams[index];
    MediaTags tags;
    if (container->duration != AV_NOPTS_VALUE && container->duration > 0)
    {
        // From microseconds to whole milliseconds, rounded down: 1234567 / 1000 gives 1234.
        tags.durationMs = container->duration / (AV_TIME_BASE / 1000);
    }
    tags.bitRate = stream && stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : container->bit_rate;
    // A negative rate from the container becomes 0, the value for unknown.
    tags.bitRate = tags.bitRate > 0 ? tags.bitRate : 0;
    tags.title = Tag(*container, stream, "title");
    tags.artist = Tag(*container, stream, "artist");
    tags.album = Tag(*container, stream, "album");
    tags.albumArtist = Tag(*container, stream, "album_artist");
    tags.date = Tag(*container, stream, "date");
    tags.track = Tag(*container, stream, "track");
    return tags;
}

} // namespace sorv::platform::media
