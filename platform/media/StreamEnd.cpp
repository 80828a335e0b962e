/*
 * Works out the length a container claims, to be held against what was decoded. A WAV's claim
 * comes from walking the chunks of the input, other containers' from the duration the demuxer put
 * on the stream; a claim that is missing, not positive or estimated from the bit rate comes back
 * as nullopt. The WAV and Ogg checks seek and read the input itself and leave its position where
 * they stopped.
 */
#include "platform/media/StreamEnd.hpp"

#include "platform/media/OggPageEnd.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sorv::platform::media {

namespace {

// A fixed margin for the frames an encoder adds or a header rounds to,
// and a share of the length for headers that count in coarse units.
constexpr double ShortfallSeconds = 0.25;
constexpr double ShortfallShare = 0.01;

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsWAV(const AVFormatContext& container)
{
    return std::strcmp(container.iformat->name, "wav") == 0;
}

// One read may give fewer bytes than asked for, so it loops until count is reached; an end or
// error before that fails the whole read.
bool ReadAt(ByteInput& input, std::int64_t at, std::uint8_t* bytes, std::int64_t count)
{
    if (!input.seek(at))
    {
        return false;
    }
    for (std::int64_t got = 0; got < count;)
    {
        const std::int64_t read = input.read(bytes + got, count - got);
        if (read <= 0)
        {
            return false;
        }
        got += read;
    }
    return true;
}

constexpr std::uint32_t StreamedSize = 0xFFFFFFFF;
// Chunks walked before the data chunk; a real file has a handful.
constexpr int WAVChunksBeforeData = 64;

// The size the data chunk's header gives; none for a streamed size.
std::optional<std::uint32_t> WAVDataBytes(ByteInput& input)
{
    std::uint8_t header[8];
    // Skips the RIFF tag, its size and the WAVE tag. A 16-byte chunk at 12 puts the next header at
    // 12 + 8 + 16 = 36. The offset has 64 bits, so a size near 4 GiB cannot wrap it.
    std::int64_t at = 12;
    for (int chunk = 0; chunk < WAVChunksBeforeData && ReadAt(input, at, header, 8); ++chunk)
    {
        const std::uint32_t size = LittleEndian32(header + 4);
        if (std::memcmp(header, "data", 4) == 0)
        {
            return size == 0 || size == StreamedSize ? std::nullopt : std::optional<std::uint32_t>(size);
        }
        // Chunks are padded to even sizes.
        at += 8 + static_cast<std::int64_t>(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> DeclaredSeconds(const AVFormatContext& container, const AVStream& stream, ByteInput& input)
{
    if (IsWAV(container))
    {
        const AVCodecParameters& codec = *stream.codecpar;
        const std::optional<std::uint32_t> bytes = WAVDataBytes(input);
        // Bytes give a time only where samples take a fixed number of bits.
        if (av_get_exact_bits_per_sample(codec.codec_id) > 0 && codec.block_align > 0 && codec.sample_rate > 0 && bytes)
        {
            // The integer division drops a cut last block: 176403 bytes in blocks of 4 are 44100
            // frames, one second at 44100 Hz.
            return static_cast<double>(*bytes / static_cast<std::uint32_t>(codec.block_align)) / codec.sample_rate;
        }
        return std::nullopt;
    }
    if (container.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE || stream.duration == AV_NOPTS_VALUE ||
        stream.duration <= 0 || stream.time_base.num <= 0 || stream.time_base.den <= 0)
    {
        return std::nullopt;
    }
    return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
}

bool EndsShortOf(double decodedSeconds, double declaredSeconds)
{
    return decodedSeconds + ShortfallSeconds + ShortfallShare * declaredSeconds < declaredSeconds;
}

bool DeclaresExactLength(const AVFormatContext& container)
{
    return IsWAV(container) || std::strcmp(container.iformat->name, "ogg") == 0;
}

std::optional<std::int64_t> DeclaredEnd(const AVFormatContext& container, const AVStream& stream)
{
    // The demuxer serves MP4, M4A and QuickTime under one name.
    if (std::strncmp(container.iformat->name, "mov,", 4) != 0 || stream.duration == AV_NOPTS_VALUE ||
        stream.duration <= 0)
    {
        return std::nullopt;
    }
    // Stamps count from the stream's start, not from zero: start 1024 and duration 441000 end at
    // 442024.
    return (stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time) + stream.duration;
}

bool OggEndsOnAWholePage(ByteInput& input)
{
    const std::int64_t size = input.size();
    if (size < 0)
    {
        return true;
    }
    // The smaller of the two, so that a file shorter than the largest page is read from its start
    // and the seek never goes negative.
    const std::int64_t tail = std::min<std::int64_t>(size, static_cast<std::int64_t>(OggLargestPage));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tail));
    if (!ReadAt(input, size - tail, bytes.data(), tail))
    {
        return false;
    }
    return EndsOnAWholeOggPage(bytes.data(), bytes.size());
}

} // namespace sorv::platform::media
