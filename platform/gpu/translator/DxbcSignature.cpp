#include "platform/gpu/translator/DxbcSignature.hpp"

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
    // Where the system value and the register sit in an element.
    std::size_t systemValueAt;
    std::size_t registerAt;
};

// The stream word leads the elements of the "5" and "1" forms.
constexpr std::array<ElementFormat, 2> InputFormats = {{{"ISGN", 24, 8, 16}, {"ISG1", 32, 12, 20}}};
constexpr std::array<ElementFormat, 3> OutputFormats = {
    {{"OSGN", 24, 8, 16}, {"OSG5", 28, 12, 20}, {"OSG1", 32, 12, 20}}};

std::optional<std::uint32_t> WordAt(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < 4)
    {
        return std::nullopt;
    }
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

std::optional<std::set<std::uint32_t>> RegistersOf(std::string_view chunk, const ElementFormat& format)
{
    const std::optional<std::uint32_t> count = WordAt(chunk, 0);
    const std::optional<std::uint32_t> first = WordAt(chunk, 4);
    if (!count || !first || *first > chunk.size() || (chunk.size() - *first) / format.size < *count)
    {
        return std::nullopt;
    }
    std::set<std::uint32_t> registers;
    for (std::uint32_t n = 0; n < *count; ++n)
    {
        const std::size_t element = *first + n * format.size;
        if (*WordAt(chunk, element + format.systemValueAt) == 0)
        {
            registers.insert(*WordAt(chunk, element + format.registerAt));
        }
    }
    return registers;
}

} // namespace

std::optional<std::set<std::uint32_t>> VaryingRegisters(std::string_view container, SignatureSide side)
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
        if (!size || container.size() - *offset - 8 < *size)
        {
            return std::nullopt;
        }
        const std::string_view fourcc = container.substr(*offset, 4);
        for (const ElementFormat& format : formats)
        {
            if (fourcc == format.fourcc)
            {
                return RegistersOf(container.substr(std::size_t(*offset) + 8, *size), format);
            }
        }
    }
    return std::nullopt;
}

} // namespace sorv::platform::gpu::translator
