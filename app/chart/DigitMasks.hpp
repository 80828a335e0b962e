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
template <uint64 (*Test)(Units)> uint64 Window(StringView text, std::size_t start)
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

// Set for each unit of the window at `start` that is no ASCII digit, and for
// every place past the end of the text.
inline uint64 NonDigits(StringView text, std::size_t start)
{
    return detail::Window<detail::NotDigit>(text, start) | ~detail::InsideText(text, start);
}

// For a text of ASCII digits only: set for each digit of the window at
// `start` that is not "0"; places past the end are clear.
inline uint64 NonZeroDigits(StringView digits, std::size_t start)
{
    return detail::Window<detail::NotZeroDigit>(digits, start) & detail::InsideText(digits, start);
}

// Finds, one after another, the places of a text that hold no ASCII digit,
// working out each window of the text once.
class NonDigitFinder
{
public:
    explicit NonDigitFinder(StringView text) : m_text(text) {}

    // The first place from `pos` on that holds no ASCII digit; the text's
    // size when there is none.
    std::size_t next(std::size_t pos)
    {
        while (pos < m_text.size())
        {
            const std::size_t window = pos - pos % WindowUnits;
            if (window != m_window)
            {
                m_window = window;
                m_bits = NonDigits(m_text, window);
            }
            const uint64 bits = m_bits >> (pos - window);
            if (bits != 0)
            {
                const std::size_t found = pos + static_cast<std::size_t>(std::countr_zero(bits));
                return found < m_text.size() ? found : m_text.size();
            }
            pos = window + WindowUnits;
        }
        return m_text.size();
    }

private:
    StringView m_text;
    std::size_t m_window = StringView::npos;
    uint64 m_bits = 0;
};

} // namespace DigitMasks

} // namespace sorv
