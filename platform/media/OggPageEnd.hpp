#pragma once
// Whether bytes end on a whole Ogg page, its checksum right: a file cut
// inside its last page does not. Pure byte logic, shared by the media
// layer and the engine's own Ogg decoders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sorv::platform::media {

inline constexpr std::size_t OggHeaderBytes = 27;
// A header, 255 lacing values and 255 segments of 255 bytes: the most an
// Ogg page takes, so a tail this long holds any last page.
inline constexpr std::size_t OggLargestPage = OggHeaderBytes + 255 + 255 * 255;

namespace ogg_detail {

inline constexpr std::size_t OggChecksumAt = 22;

// The page checksum: CRC-32 of polynomial 0x04C11DB7, most significant bit
// first, from 0, with no final inversion.
inline std::uint32_t PageChecksum(const std::uint8_t* bytes, std::size_t count)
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

inline std::uint32_t LittleEndian32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The page that starts at page and ends exactly at end, checksum right;
// false for any other bytes (a false capture pattern, a cut page).
inline bool WholePageToTheEnd(const std::uint8_t* page, const std::uint8_t* end)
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

} // namespace ogg_detail

// The tail of a file (up to OggLargestPage bytes) ends on a whole page.
inline bool EndsOnAWholeOggPage(const std::uint8_t* bytes, std::size_t count)
{
    const std::uint8_t* end = bytes + count;
    // From the end back: the first whole page found is the last page.
    for (std::size_t at = count >= OggHeaderBytes ? count - OggHeaderBytes + 1 : 0; at-- > 0;)
    {
        if (ogg_detail::WholePageToTheEnd(bytes + at, end))
        {
            return true;
        }
    }
    return false;
}

} // namespace sorv::platform::media
