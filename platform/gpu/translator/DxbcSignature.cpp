/*
 * Walks the container's chunk table to the first chunk whose four-character code belongs to the
 * wanted side, then decodes its elements into varyings. SignatureVaryings checks the table and
 * each chunk's extent, and VaryingsOf checks the element table inside the chunk, so later reads
 * stay in bounds. Offsets that do not fit give nothing at all, while a name that cannot be used
 * only leaves its varying unnamed.
 */
#include "platform/gpu/translator/DxbcSignature.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace sorv::platform::gpu::translator {

namespace {

// Container header: magic, checksum, version, size, chunk count.
constexpr std::size_t ChunkCountAt = 28;
constexpr std::size_t ChunkOffsetsAt = 32;

struct ElementFormat
{
    std::string_view fourcc;
    std::size_t size;
    // Where the name's offset sits in an element; the semantic index, the
    // system value, the register and the mask follow it at 4, 8, 16 and 20.
    std::size_t nameAt;
};

// The stream word leads the elements of the "5" and "1" forms.
constexpr std::array<ElementFormat, 2> InputFormats = {{{"ISGN", 24, 0}, {"ISG1", 32, 4}}};
constexpr std::array<ElementFormat, 3> OutputFormats = {{{"OSGN", 24, 0}, {"OSG5", 28, 4}, {"OSG1", 32, 4}}};
constexpr std::size_t MaxSemanticLength = 64;

std::optional<std::uint32_t> WordAt(std::string_view bytes, std::size_t at)
{
    // The second test subtracts only once the first has passed, so a huge offset cannot wrap
    // around and look valid.
    if (at > bytes.size() || bytes.size() - at < 4)
    {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// The name at the offset if it is one GLSL can spell, else empty.
std::string NameAt(std::string_view chunk, std::uint32_t offset)
{
    if (offset >= chunk.size())
    {
        return {};
    }
    // One byte beyond the longest name is taken, so a name of 64 characters still shows its
    // terminator. With no terminator in reach, name and rest are equally long and the name is
    // dropped.
    const std::string_view rest = chunk.substr(offset, MaxSemanticLength + 1);
    const std::string_view name = rest.substr(0, rest.find('\0'));
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const bool spelt =
        !name.empty() && name.size() < rest.size() && letter(name.front()) &&
        std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
    return spelt ? std::string(name) : std::string();
}

std::optional<std::vector<SignatureVarying>> VaryingsOf(std::string_view chunk, const ElementFormat& format)
{
    const std::optional<std::uint32_t> count = WordAt(chunk, 0);
    const std::optional<std::uint32_t> first = WordAt(chunk, 4);
    // Dividing keeps a huge count from overflowing a product: 56 bytes with elements from 8 hold
    // (56 - 8) / 24 = 2 "ISGN" elements, so a count of 3 fails.
    if (!count || !first || *first > chunk.size() || (chunk.size() - *first) / format.size < *count)
    {
        return std::nullopt;
    }
    std::vector<SignatureVarying> varyings;
    for (std::uint32_t n = 0; n < *count; ++n)
    {
        const std::size_t element = *first + n * format.size + format.nameAt;
        // Unchecked reads are in range here: the last word ends 24 bytes after nameAt, within the
        // size of each format (4 + 24 = 28 for "OSG5").
        if (*WordAt(chunk, element + 8) == 0)
        {
            varyings.push_back({NameAt(chunk, *WordAt(chunk, element)), *WordAt(chunk, element + 4),
                                *WordAt(chunk, element + 16), *WordAt(chunk, element + 20) & 0xF});
        }
    }
    return varyings;
}

} // namespace

std::optional<std::vector<SignatureVarying>> SignatureVaryings(std::string_view container, SignatureSide side)
{
    const std::optional<std::uint32_t> chunks = WordAt(container, ChunkCountAt);
    if (container.substr(0, 4) != "DXBC" || !chunks)
    {
        return std::nullopt;
    }
    const auto formats = side == SignatureSide::Inputs ? std::span<const ElementFormat>(InputFormats)
                                                       : std::span<const ElementFormat>(OutputFormats);
    for (std::uint32_t n = 0; n < *chunks; ++n)
    {
        const std::optional<std::uint32_t> offset = WordAt(container, ChunkOffsetsAt + 4 * std::size_t(n));
        if (!offset)
        {
            return std::nullopt;
        }
        const std::optional<std::uint32_t> size = WordAt(container, std::size_t(*offset) + 4);
        // The size word was readable, so the container reaches at least offset + 8 and the
        // subtraction cannot wrap.
        if (!size || container.size() - *offset - 8 < *size)
        {
            return std::nullopt;
        }
        const std::string_view fourcc = container.substr(*offset, 4);
        for (const ElementFormat& format : formats)
        {
            if (fourcc == format.fourcc)
            {
                return VaryingsOf(container.substr(std::size_t(*offset) + 8, *size), format);
            }
        }
    }
    return std::nullopt;
}

} // namespace sorv::platform::gpu::translator
