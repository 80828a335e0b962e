#include "platform/media/StreamEnd.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace sorv::platform::media {

namespace {

// A fixed margin for the frames an encoder adds or a header rounds to,
// and a share of the length for headers that count in coarse units.
constexpr double ShortfallSeconds = 0.25;
constexpr double ShortfallShare = 0.01;

constexpr std::size_t OggHeaderBytes = 27;
// A header, 255 lacing values and 255 segments of 255 bytes.
constexpr std::size_t OggLargestPage = OggHeaderBytes + 255 + 255 * 255;
constexpr std::uint8_t OggEndOfStream = 0x04;
constexpr std::size_t OggChecksumAt = 22;

// The page checksum: CRC-32 of polynomial 0x04C11DB7, most significant bit
// first, from 0, with no final inversion.
std::uint32_t PageChecksum(const std::uint8_t* bytes, std::size_t count)
{
    static const auto table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
            {
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
    }
    return crc;
}

std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The page that starts at page and ends exactly at end, checksum right;
// false for any other bytes (a false capture pattern, a cut page).
bool WholePageToTheEnd(const std::uint8_t* page, const std::uint8_t* end)
{
    const auto available = static_cast<std::size_t>(end - page);
    if (available < OggHeaderBytes || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
    {
        return false;
    }
    const std::size_t segments = page[26];
    if (available < OggHeaderBytes + segments)
    {
        return false;
    }
    std::size_t length = OggHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i)
    {
        length += page[OggHeaderBytes + i];
    }
    if (length != available)
    {
        return false;
    }
    // The checksum covers the page with its own field as zeros.
    std::vector<std::uint8_t> copy(page, end);
    std::memset(copy.data() + OggChecksumAt, 0, 4);
    return PageChecksum(copy.data(), copy.size()) == LittleEndian32(page + OggChecksumAt);
}

} // namespace

std::optional<double> DeclaredSeconds(const AVFormatContext& container, const AVStream& stream)
{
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

bool OggEndsItsStream(ByteInput& input)
{
    const std::int64_t size = input.size();
    if (size < 0)
    {
        return true;
    }
    const std::int64_t tail = std::min<std::int64_t>(size, static_cast<std::int64_t>(OggLargestPage));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tail));
    if (!input.seek(size - tail))
    {
        return false;
    }
    for (std::int64_t got = 0; got < tail;)
    {
        const std::int64_t read = input.read(bytes.data() + got, tail - got);
        if (read <= 0)
        {
            return false;
        }
        got += read;
    }
    const std::uint8_t* end = bytes.data() + bytes.size();
    // From the end back: the first whole page found is the last page.
    for (std::size_t at = bytes.size() >= OggHeaderBytes ? bytes.size() - OggHeaderBytes + 1 : 0; at-- > 0;)
    {
        if (WholePageToTheEnd(bytes.data() + at, end))
        {
            return (bytes[at + 5] & OggEndOfStream) != 0;
        }
    }
    return false;
}

} // namespace sorv::platform::media
