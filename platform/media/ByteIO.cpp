/*
 * Lets the library read and write through ByteInput and ByteOutput, and opens containers on such a
 * source alone. The callbacks get the stream's address as their opaque pointer, so a stream must
 * outlive the context made on it. OpenInput sets its limits, probes the format, opens the
 * container and then probes its streams; the limits come first because probing streams can already
 * run decoders. The io stays the caller's and must outlive the returned context.
 */
#include "platform/media/ByteIO.hpp"

extern "C"
{
#include <libavutil/avstring.h>
#include <libavutil/mem.h>
}

#include <cstdio>
#include <limits>
#include <vector>

namespace sorv::platform::media {

namespace {

constexpr int IOBufferSize = 32768;

int ReadInput(void* opaque, uint8_t* buffer, int size)
{
    const std::int64_t got = static_cast<ByteInput*>(opaque)->read(buffer, size);
    if (got < 0)
    {
        return AVERROR(EIO);
    }
    // The library wants the end of the data as a code of its own, not as a read of 0 bytes.
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

int WriteOutput(void* opaque, uint8_t* buffer, int size)
{
    return static_cast<ByteOutput*>(opaque)->write(buffer, static_cast<std::size_t>(size)) ? size : AVERROR(EIO);
}

// A target from whence and offset, or -1 when it is outside the stream.
template <class Stream> int64_t Seek(Stream& stream, int64_t offset, int whence)
{
    // The flag may be set on top of whence, and the comparisons below would then miss their case.
    whence &= ~AVSEEK_FORCE;
    const std::int64_t size = stream.size();
    if (whence == AVSEEK_SIZE)
    {
        return size < 0 ? AVERROR(ENOSYS) : size;
    }
    std::int64_t base = 0;
    switch (whence)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = stream.position();
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // A base below 0 means an unknown size or position. Only a positive offset can overflow, as
    // base is at least 0 by then. With a size of 1000, SEEK_END and -128 give 872.
    if (base < 0 || (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset))
    {
        return AVERROR(EINVAL);
    }
    const std::int64_t target = base + offset;
    return target >= 0 && stream.seek(target) ? target : AVERROR(EINVAL);
}

int64_t SeekInput(void* opaque, int64_t offset, int whence)
{
    return Seek(*static_cast<ByteInput*>(opaque), offset, whence);
}

int64_t SeekOutput(void* opaque, int64_t offset, int whence)
{
    return Seek(*static_cast<ByteOutput*>(opaque), offset, whence);
}

IOContextPtr MakeIO(void* opaque, int writable, int (*read)(void*, uint8_t*, int), int (*write)(void*, uint8_t*, int),
                    int64_t (*seek)(void*, int64_t, int))
{
    // The library may free or replace this buffer itself, so it has to come from the library's own
    // allocator.
    auto* buffer = static_cast<unsigned char*>(av_malloc(IOBufferSize));
    if (!buffer)
    {
        return nullptr;
    }
    AVIOContext* io = avio_alloc_context(buffer, IOBufferSize, writable, opaque, read, write, seek);
    if (!io)
    {
        av_free(buffer);
        return nullptr;
    }
    io->seekable = AVIO_SEEKABLE_NORMAL;
    return IOContextPtr(io);
}

// References to other files (a movie's external tracks, playlists) are
// never followed.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

} // namespace

IOContextPtr MakeInputIO(ByteInput& input)
{
    return MakeIO(&input, 0, ReadInput, nullptr, SeekInput);
}

IOContextPtr MakeOutputIO(ByteOutput& output)
{
    return MakeIO(&output, 1, nullptr, WriteOutput, SeekOutput);
}

std::string FailureText(const char* what, int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return std::string(what) + " (" + text + ")";
}

InputContextPtr OpenInput(AVIOContext* io, const char* formats, const char* codecs, std::string* damage)
{
    // The cap holds for the whole process. The static's initialiser sets it once, on the first
    // call, and the comma expression merely gives the variable a value.
    static const bool capped = (av_max_alloc(MaxLibraryAllocation), true);
    static_cast<void>(capped);
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw || !io)
    {
        avformat_free_context(raw);
        return nullptr;
    }
    raw->pb = io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = RefuseNestedOpen;
    // Copies, because the context frees these strings together with itself.
    raw->format_whitelist = av_strdup(formats);
    raw->codec_whitelist = av_strdup(codecs);
    raw->protocol_whitelist = av_strdup("none");
    if (!raw->format_whitelist || !raw->codec_whitelist || !raw->protocol_whitelist)
    {
        avformat_free_context(raw);
        return nullptr;
    }
    // Probed first, as the opening would, so that a file of a listed format
    // that will not open is told from one of another format.
    const AVInputFormat* format = nullptr;
    // A demuxer's name can itself be a list, such as mov,mp4,m4a, and one entry in common is
    // enough. A file of another format returns null with damage left untouched.
    if (av_probe_input_buffer2(io, &format, "", nullptr, 0, 0) < 0 || !format ||
        av_match_list(format->name, formats, ',') <= 0)
    {
        avformat_free_context(raw);
        return nullptr;
    }
    const auto damaged = [damage](const char* what, int error)
    {
        if (damage)
        {
            *damage = FailureText(what, error);
        }
    };
    // The context is freed by avformat_open_input itself when it fails.
    if (const int opened = avformat_open_input(&raw, nullptr, format, nullptr); opened < 0)
    {
        damaged("its headers cannot be read", opened);
        return nullptr;
    }
    InputContextPtr context(raw);
    // One dictionary per stream, as avformat_find_stream_info expects. It leaves behind the
    // entries that were not used, so all are freed before its result is looked at.
    std::vector<AVDictionary*> options(context->nb_streams, nullptr);
    for (AVDictionary*& o : options)
    {
        av_dict_set(&o, "threads", "1", 0);
        av_dict_set(&o, "max_pixels", MaxPicturePixels, 0);
    }
    const int probed = avformat_find_stream_info(context.get(), options.empty() ? nullptr : options.data());
    for (AVDictionary*& o : options)
    {
        av_dict_free(&o);
    }
    if (probed < 0)
    {
        damaged("its streams cannot be read", probed);
        return nullptr;
    }
    return context;
}

} // namespace sorv::platform::media
