/*
 * Walks a ZIP entry's extra fields for the Unicode path field and returns its name only if the
 * CRC-32 kept in it matches the entry's stored name, so a field made for a different name is not
 * used.
 */
#include "platform/system/ZipExtraFields.hpp"

#include <cstdint>
#include <zlib.h>

namespace sorv::platform {

namespace {

constexpr std::uint16_t UnicodePathId = 0x7075;

// Lowest byte first: 0x75, 0x70 gives 0x7075. The caller makes sure the bytes exist.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

} // namespace

std::optional<std::string> UnicodePathField(std::string_view extra, std::string_view storedName)
{
    // Each field: id (2 bytes), data size (2 bytes), data.
    std::size_t at = 0;
    // at never passes extra.size(), so the subtraction cannot wrap; fewer than four leftover bytes
    // are ignored.
    while (extra.size() - at >= 4)
    {
        const std::uint32_t id = LittleEndian(extra, at, 2);
        const std::size_t size = LittleEndian(extra, at + 2, 2);
        at += 4;
        // A size reaching past the end leaves no next field to find, so the search stops.
        if (size > extra.size() - at)
        {
            return std::nullopt;
        }
        const std::string_view data = extra.substr(at, size);
        at += size;
        // Version (1 byte), CRC-32 of the stored name (4 bytes), the name.
        if (id != UnicodePathId || data.size() < 5 || data[0] != 1)
        {
            continue;
        }
        const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(storedName.data()),
                                static_cast<uInt>(storedName.size()));
        if (LittleEndian(data, 1, 4) != static_cast<std::uint32_t>(crc))
        {
            return std::nullopt;
        }
        return std::string(data.substr(5));
    }
    return std::nullopt;
}

} // namespace sorv::platform
