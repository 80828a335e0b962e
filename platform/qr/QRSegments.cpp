#include "platform/qr/QRSegments.hpp"

#include <algorithm>
#include <optional>

namespace sorv::platform::qr {

namespace {

constexpr char AlphanumericCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
constexpr int AlphanumericCount = 45;

enum Indicator : std::uint32_t
{
    Terminator = 0x0,
    NumericIndicator = 0x1,
    AlphanumericIndicator = 0x2,
    StructuredAppend = 0x3,
    ByteIndicator = 0x4,
    FNC1First = 0x5,
    ECI = 0x7,
    KanjiIndicator = 0x8,
    FNC1Second = 0x9,
};

class BitReader
{
public:
    explicit BitReader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::size_t remaining() const { return m_data.size() * 8 - m_position; }

    // None when fewer than `count` bits are left.
    std::optional<std::uint32_t> read(int count)
    {
        if (remaining() < static_cast<std::size_t>(count))
        {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_position)
        {
            const std::uint8_t byte = m_data[m_position / 8];
            value = (value << 1) | ((byte >> (7 - m_position % 8)) & 1u);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_position = 0;
};

// The width of a segment's character count: numeric, alphanumeric, byte,
// Kanji, for versions 1-9, 10-26 and 27-40.
int CountBits(int mode, int version)
{
    static constexpr int widths[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    return widths[mode][range];
}

bool ReadDigits(BitReader& bits, std::uint32_t count, std::string& out)
{
    while (count > 0)
    {
        const std::uint32_t digits = std::min<std::uint32_t>(count, 3);
        const int width = digits == 3 ? 10 : digits == 2 ? 7 : 4;
        const std::optional<std::uint32_t> value = bits.read(width);
        if (!value || *value >= (digits == 3 ? 1000u : digits == 2 ? 100u : 10u))
        {
            return false;
        }
        const std::string text = std::to_string(*value);
        out.append(digits - text.size(), '0');
        out += text;
        count -= digits;
    }
    return true;
}

bool ReadAlphanumeric(BitReader& bits, std::uint32_t count, std::string& out)
{
    for (; count >= 2; count -= 2)
    {
        const std::optional<std::uint32_t> pair = bits.read(11);
        if (!pair || *pair >= AlphanumericCount * AlphanumericCount)
        {
            return false;
        }
        out += AlphanumericCharacters[*pair / AlphanumericCount];
        out += AlphanumericCharacters[*pair % AlphanumericCount];
    }
    if (count == 1)
    {
        const std::optional<std::uint32_t> single = bits.read(6);
        if (!single || *single >= AlphanumericCount)
        {
            return false;
        }
        out += AlphanumericCharacters[*single];
    }
    return true;
}

bool ReadBytes(BitReader& bits, std::uint32_t count, std::string& out)
{
    for (; count > 0; --count)
    {
        const std::optional<std::uint32_t> byte = bits.read(8);
        if (!byte)
        {
            return false;
        }
        out += static_cast<char>(*byte);
    }
    return true;
}

// Each character is 13 bits: the Shift_JIS code less 0x8140 (or 0xC140
// above 0x9FFC), its high byte times 0xC0 plus its low byte.
bool ReadKanji(BitReader& bits, std::uint32_t count, std::string& out)
{
    for (; count > 0; --count)
    {
        const std::optional<std::uint32_t> value = bits.read(13);
        if (!value)
        {
            return false;
        }
        std::uint32_t code = (*value / 0xC0) << 8 | (*value % 0xC0);
        code += code + 0x8140 <= 0x9FFC ? 0x8140 : 0xC140;
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return true;
}

// The ECI designator: one, two or three bytes by its leading bits.
bool SkipECI(BitReader& bits)
{
    const std::optional<std::uint32_t> first = bits.read(8);
    if (!first)
    {
        return false;
    }
    const int more = (*first & 0x80) == 0 ? 0 : (*first & 0xC0) == 0x80 ? 8 : (*first & 0xE0) == 0xC0 ? 16 : -1;
    return more == 0 || (more > 0 && bits.read(more).has_value());
}

} // namespace

QRSegmentWalk WalkQRSegments(std::span<const std::uint8_t> data, int version)
{
    QRSegmentWalk walk;
    if (version < 1 || version > 40)
    {
        return walk;
    }
    BitReader bits(data);
    // A terminator may be cut short, or left out, where the data ends.
    while (bits.remaining() >= 4)
    {
        const std::uint32_t indicator = *bits.read(4);
        int mode = -1;
        switch (indicator)
        {
        case Terminator:
            walk.complete = true;
            return walk;
        case NumericIndicator:
            mode = 0;
            break;
        case AlphanumericIndicator:
            mode = 1;
            break;
        case ByteIndicator:
            mode = 2;
            break;
        case KanjiIndicator:
            mode = 3;
            break;
        case ECI:
            if (!SkipECI(bits))
            {
                return walk;
            }
            continue;
        case StructuredAppend:
            if (!bits.read(16))
            {
                return walk;
            }
            continue;
        case FNC1First:
            continue;
        case FNC1Second:
            if (!bits.read(8))
            {
                return walk;
            }
            continue;
        default:
            return walk;
        }
        const std::optional<std::uint32_t> count = bits.read(CountBits(mode, version));
        if (!count)
        {
            return walk;
        }
        const bool read = mode == 0   ? ReadDigits(bits, *count, walk.bytes)
                          : mode == 1 ? ReadAlphanumeric(bits, *count, walk.bytes)
                          : mode == 2 ? ReadBytes(bits, *count, walk.bytes)
                                      : ReadKanji(bits, *count, walk.bytes);
        if (!read)
        {
            return walk;
        }
        walk.firstMode = walk.firstMode < 0 ? mode : walk.firstMode;
        walk.highestMode = std::max(walk.highestMode, mode);
    }
    walk.complete = true;
    return walk;
}

} // namespace sorv::platform::qr
