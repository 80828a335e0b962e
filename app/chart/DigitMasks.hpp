#pragma once
// Bit masks over the digits of a chart line, 64 code units to a word: bit i
// of a mask stands for the unit at i. Note lines are long runs of digits, and
// a test per unit that branches where a run ends costs a mispredicted branch
// for every run; these test sixteen units at once without branching (the
// compiler's vector types), so the reader finds the ends of runs and the
// slots that hold notes by counting bits.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorv {

namespace DigitMasks {

inline constexpr std::size_t WindowUnits = 64;
inline constexpr std::size_t MaxLineUnits = 5 * WindowUnits;
// The words of bits for a run of at most MaxLineUnits units.
inline constexpr std::size_t MaxRunWords = MaxLineUnits / WindowUnits;

// Bits of a run of units, one word per WindowUnits units, the run's first
// unit's lowest; places past the run are clear.
using RunBits = std::array<uint64, MaxRunWords>;

// The bits set in a word. std::popcount is a library call on processors
// that may lack the instruction, as the baseline x86-64 may; this is a dozen
// instructions inline.
constexpr std::size_t CountBits(uint64 bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

namespace detail {

// The bit gathering reads a vector's lanes in the order of a little-endian machine.
static_assert(std::endian::native == std::endian::little);

inline constexpr std::size_t HalfUnits = 8;
inline constexpr std::size_t ChunkUnits = 2 * HalfUnits;
using Units = uint16 __attribute__((vector_size(2 * HalfUnits)));
// What comparing two Units gives: all ones in a lane where it holds.
using Lanes = int16 __attribute__((vector_size(2 * HalfUnits)));

inline Units Load(const char16_t* units)
{
    Units loaded;
    std::memcpy(&loaded, units, sizeof loaded);
    return loaded;
}

// Eight units of a text from `from` on, the units past its end 0.
inline Units LoadShort(StringView text, std::size_t from)
{
    Units loaded = {};
    for (std::size_t i = 0; from + i < text.size() && i < HalfUnits; ++i)
    {
        loaded[i] = text[from + i];
    }
    return loaded;
}

// One bit per lane of two comparisons' results (all ones or zero), the
// first's first lane lowest.
inline uint64 LaneBits(Lanes low, Lanes high)
{
#if defined(__SSE2__)
    // Lanes saturate to bytes of all ones or zero, whose top bits are gathered.
    return static_cast<uint32>(
        _mm_movemask_epi8(_mm_packs_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high))));
#else
    using Bytes = uint8 __attribute__((vector_size(HalfUnits)));
    const auto gather = [](Lanes lanes)
    {
        const Bytes bytes = __builtin_convertvector(lanes, Bytes);
        uint64 packed;
        std::memcpy(&packed, &bytes, sizeof packed);
        // Each byte's top bit lands on its own place among bits 56 to 63; the
        // other products fall below them and cannot carry into them.
        return ((packed & 0x8080808080808080) * 0x0002040810204081) >> 56;
    };
    return gather(low) | gather(high) << HalfUnits;
#endif
}

} // namespace detail

// Where a line holds ASCII digits and where it holds "0", worked out for the
// whole line at once in one pass: a note line's runs end one after another,
// its note slots are one run, and the line is short. For lines of at most
// MaxLineUnits units.
class LineMasks
{
public:
    explicit LineMasks(StringView line)
    {
        using namespace detail;
        const std::size_t size = line.size();
        const char16_t* const data = line.data();
        std::size_t at = 0;
        for (; at + ChunkUnits <= size; at += ChunkUnits)
        {
            // Chunks start at multiples of sixteen and never straddle two words.
            add(Load(data + at), Load(data + at + HalfUnits), at, 0);
        }
        if (at < size)
        {
            if (size >= ChunkUnits)
            {
                // The line's last sixteen units, some of which were tested
                // already: reading no further than the line, with no copy.
                const std::size_t from = size - ChunkUnits;
                add(Load(data + from), Load(data + from + HalfUnits), at, at - from);
            }
            else
            {
                // Past the end the units read 0, which is no digit.
                add(LoadShort(line, 0), LoadShort(line, HalfUnits), 0, 0);
            }
        }
    }

    // The first place from `pos` (at most the line's size) on that holds no
    // ASCII digit; the line's size when there is none. Every place past the
    // end holds no digit, so the search ends at the latest there.
    std::size_t nextNotDigit(std::size_t pos) const
    {
        std::size_t word = pos / WindowUnits;
        uint64 bits = ~m_digit[word] & (~uint64{0} << (pos % WindowUnits));
        while (bits == 0)
        {
            bits = ~m_digit[++word];
        }
        return word * WindowUnits + static_cast<std::size_t>(std::countr_zero(bits));
    }

    // For the units from `from` to `to` inside the line: bit i of `bits` set
    // where the unit at from + i is not "0". Each word is stored once, whole,
    // so that reading the words back never waits on a part of one.
    void notZeroBetween(std::size_t from, std::size_t to, RunBits& bits) const
    {
        const std::size_t count = to - from;
        const std::size_t first = from / WindowUnits;
        const std::size_t shift = from % WindowUnits;
        for (std::size_t word = 0; word < bits.size(); ++word)
        {
            uint64 value = 0;
            const std::size_t start = word * WindowUnits;
            if (start < count)
            {
                const uint64 low = ~m_zero[first + word] >> shift;
                const uint64 high = shift == 0 ? 0 : ~m_zero[first + word + 1] << (WindowUnits - shift);
                const std::size_t inside = count - start;
                value = (low | high) & (inside >= WindowUnits ? ~uint64{0} : (uint64{1} << inside) - 1);
            }
            bits[word] = value;
        }
    }

private:
    // One word more than a line of MaxLineUnits units reaches, past its end:
    // the searches and the run's last word read it.
    static constexpr std::size_t Words = MaxLineUnits / WindowUnits + 1;

    // `low` and `high` hold the line's units from `at - skip` on; the first
    // `skip` of them were added already.
    void add(detail::Units low, detail::Units high, std::size_t at, std::size_t skip)
    {
        using detail::LaneBits;
        const std::size_t word = at / WindowUnits;
        const std::size_t place = at % WindowUnits;
        m_digit[word] |= (LaneBits(low - uint16(u'0') <= uint16(9), high - uint16(u'0') <= uint16(9)) >> skip) << place;
        m_zero[word] |= (LaneBits(low == uint16(u'0'), high == uint16(u'0')) >> skip) << place;
    }

    std::array<uint64, Words> m_digit{};
    std::array<uint64, Words> m_zero{};
};

} // namespace DigitMasks

} // namespace sorv
