#pragma once
// Bit masks over the digits of a chart line, 64 code units at a time: bit i
// stands for the unit at start + i. Note lines are long runs of digits, and a
// test per unit that branches where a run ends costs a mispredicted branch
// for every run; these test eight units at once without branching (the
// compiler's vector types), so the reader finds the ends of runs and the
// slots that hold notes by counting bits.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <bit>
#include <cstring>

namespace sorv {

namespace DigitMasks {

inline constexpr std::size_t WindowUnits = 64;

namespace detail {

// LaneBits reads a vector's bytes in the order of a little-endian machine.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::size_t ChunkUnits = 8;
using Units = uint16 __attribute__((vector_size(2 * ChunkUnits)));
// What comparing two Units gives: all ones in a lane where it holds.
using Lanes = int16 __attribute__((vector_size(2 * ChunkUnits)));
using Bytes = uint8 __attribute__((vector_size(ChunkUnits)));

inline Units Load(const char16_t* units)
{
    Units loaded;
    std::memcpy(&loaded, units, sizeof loaded);
    return loaded;
}

// A text shorter than a chunk, the units past its end 0.
inline Units LoadShort(StringView text)
{
    Units loaded = {};
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        loaded[i] = text[i];
    }
    return loaded;
}

// One bit per lane of a comparison's result (all ones or zero), the first
// lane's lowest.
inline uint64 LaneBits(Lanes lanes)
{
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    uint64 packed;
    std::memcpy(&packed, &bytes, sizeof packed);
    // Each byte's top bit lands on its own place among bits 56 to 63; the
    // other products fall below them and cannot carry into them.
    return ((packed & 0x8080808080808080) * 0x0002040810204081) >> 56;
}

inline uint64 NotDigit(Units units)
{
    return LaneBits(units - u'0' > 9);
}

// For ASCII digits only.
inline uint64 NotZeroDigit(Units digits)
{
    return LaneBits(digits != u'0');
}

// The bits of the window at `start` that stand for units inside the text.
inline uint64 InsideText(StringView text, std::size_t start)
{
    const std::size_t inside = start < text.size() ? text.size() - start : 0;
    return inside >= WindowUnits ? ~uint64{0} : (uint64{1} << inside) - 1;
}

// Bits past the end of the text are left for the callers to set or clear.
template <uint64 (*Test)(Units)> [[gnu::always_inline]] inline uint64 Window(StringView text, std::size_t start)
{
    const std::size_t size = text.size();
    const std::size_t end = start + WindowUnits < size ? start + WindowUnits : size;
    uint64 bits = 0;
    std::size_t at = start;
    for (; at + ChunkUnits <= end; at += ChunkUnits)
    {
        bits |= Test(Load(text.data() + at)) << (at - start);
    }
    if (at < end)
    {
        if (size < ChunkUnits)
        {
            return Test(LoadShort(text));
        }
        // The text's last eight units, some of which were tested already:
        // reading no further than the text, with no copy.
        const std::size_t from = size - ChunkUnits;
        bits |= (Test(Load(text.data() + from)) >> (at - from)) << (at - start);
    }
    return bits;
}

} // namespace detail

// For a text of ASCII digits only: set for each digit of the window at
// `start` that is not "0"; places past the end are clear.
inline uint64 NonZeroDigits(StringView digits, std::size_t start)
{
    return detail::Window<detail::NotZeroDigit>(digits, start) & detail::InsideText(digits, start);
}

// The places of a line that hold no ASCII digit, worked out for the whole
// line at once: a note line's runs end one after another, and the line is
// short. For lines of at most MaxLineUnits units.
class NonDigitMask
{
public:
    static constexpr std::size_t MaxLineUnits = 5 * WindowUnits;

    explicit NonDigitMask(StringView line) : m_size(line.size())
    {
        using namespace detail;
        const std::size_t size = line.size();
        const std::size_t endWord = size / WindowUnits;
        for (std::size_t word = 0; word <= endWord; ++word)
        {
            m_bits[word] = 0;
        }
        std::size_t at = 0;
        for (; at + ChunkUnits <= size; at += ChunkUnits)
        {
            // Chunks start at multiples of eight and never straddle two words.
            m_bits[at / WindowUnits] |= NotDigit(Load(line.data() + at)) << (at % WindowUnits);
        }
        if (at < size)
        {
            // The line's last eight units, some of which were tested already:
            // reading no further than the line, with no copy.
            const uint64 tail = size >= ChunkUnits
                                    ? NotDigit(Load(line.data() + size - ChunkUnits)) >> (at - (size - ChunkUnits))
                                    : NotDigit(LoadShort(line));
            m_bits[at / WindowUnits] |= tail << (at % WindowUnits);
        }
        // Every place past the end counts as no digit, which ends any search
        // in the word that holds the end.
        m_bits[endWord] |= ~((uint64{1} << (size % WindowUnits)) - 1);
    }

    // The first place from `pos` (at most the line's size) on that holds no
    // ASCII digit; the line's size when there is none.
    std::size_t next(std::size_t pos) const
    {
        std::size_t word = pos / WindowUnits;
        uint64 bits = m_bits[word] & (~uint64{0} << (pos % WindowUnits));
        while (bits == 0)
        {
            bits = m_bits[++word];
        }
        const std::size_t found = word * WindowUnits + static_cast<std::size_t>(std::countr_zero(bits));
        return found < m_size ? found : m_size;
    }

private:
    std::size_t m_size;
    // Only the words up to the one that holds the line's end are set.
    uint64 m_bits[MaxLineUnits / WindowUnits + 1];
};

} // namespace DigitMasks

} // namespace sorv
