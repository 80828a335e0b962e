#include "engine/core/TextRuns.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorv {

namespace TextRuns {

namespace {

constexpr uint8 LineFeed = 10;
constexpr uint8 CarriageReturn = 13;

constexpr bool IsPlainByte(uint8 b)
{
    return b != 0 && b < 0x80 && b != LineFeed && b != CarriageReturn;
}

constexpr bool IsPlainUnit(uint32 unit)
{
    return unit != 0 && unit != LineFeed && unit != CarriageReturn;
}

constexpr uint64 EveryByte(uint8 b)
{
    return 0x0101010101010101ull * b;
}

constexpr uint64 HighBits = EveryByte(0x80);

// The top bit of each byte of word that is zero. Borrows may mark bytes
// after a zero byte as well, but never one before the first: only the
// lowest mark is exact, and it is the only one read.
constexpr uint64 ZeroBytes(uint64 word)
{
    return (word - EveryByte(1)) & ~word & HighBits;
}

// The index of the first byte of a word from LoadWord whose top bit is in
// marks; marks is not 0.
std::size_t FirstMarkedByte(uint64 marks)
{
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// Eight bytes with the first lowest, whatever the machine's byte order, so
// that the first byte's mark is the lowest.
uint64 LoadWord(const uint8* bytes)
{
    uint64 word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
    {
        word = __builtin_bswap64(word);
    }
    return word;
}

uint32 UnitAt(const uint8* units, std::size_t i, bool bigEndian)
{
    const uint32 first = units[2 * i];
    const uint32 second = units[2 * i + 1];
    return bigEndian ? (first << 8) | second : first | (second << 8);
}

} // namespace

namespace Portable {

std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        const uint64 word = LoadWord(bytes + i);
        const uint64 stops = (word & HighBits) | ZeroBytes(word) | ZeroBytes(word ^ EveryByte(LineFeed)) |
                             ZeroBytes(word ^ EveryByte(CarriageReturn));
        for (std::size_t k = 0; k < 8; ++k)
        {
            out[i + k] = bytes[i + k];
        }
        if (stops != 0)
        {
            return i + FirstMarkedByte(stops);
        }
    }
    for (; i < size && IsPlainByte(bytes[i]); ++i)
    {
        out[i] = bytes[i];
    }
    return i;
}

std::size_t PlainUnits(const uint8* units, std::size_t count, bool bigEndian)
{
    std::size_t i = 0;
    while (i < count && IsPlainUnit(UnitAt(units, i, bigEndian)))
    {
        ++i;
    }
    return i;
}

std::size_t ASCIIPrefix(const uint8* bytes, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        const uint64 high = LoadWord(bytes + i) & HighBits;
        if (high != 0)
        {
            return i + FirstMarkedByte(high);
        }
    }
    while (i < size && bytes[i] < 0x80)
    {
        ++i;
    }
    return i;
}

} // namespace Portable

#if defined(__SSE2__)

namespace {

__m128i Load16(const uint8* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

std::size_t FirstBit(int bits)
{
    return static_cast<std::size_t>(std::countr_zero(static_cast<uint32>(bits)));
}

} // namespace

std::size_t PlainUnits(const uint8* units, std::size_t count, bool bigEndian)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi16(LineFeed);
    const __m128i carriageReturn = _mm_set1_epi16(CarriageReturn);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m128i v = Load16(units + 2 * i);
        if (bigEndian)
        {
            v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        }
        const __m128i stops = _mm_or_si128(
            _mm_cmpeq_epi16(v, zero), _mm_or_si128(_mm_cmpeq_epi16(v, lineFeed), _mm_cmpeq_epi16(v, carriageReturn)));
        const int bits = _mm_movemask_epi8(stops);
        if (bits != 0)
        {
            return i + FirstBit(bits) / 2;
        }
    }
    return i + Portable::PlainUnits(units + 2 * i, count - i, bigEndian);
}

std::size_t ASCIIPrefix(const uint8* bytes, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16)
    {
        const int bits = _mm_movemask_epi8(Load16(bytes + i));
        if (bits != 0)
        {
            return i + FirstBit(bits);
        }
    }
    return i + Portable::ASCIIPrefix(bytes + i, size - i);
}

#else

std::size_t PlainUnits(const uint8* units, std::size_t count, bool bigEndian)
{
    return Portable::PlainUnits(units, count, bigEndian);
}

std::size_t ASCIIPrefix(const uint8* bytes, std::size_t size)
{
    return Portable::ASCIIPrefix(bytes, size);
}

#endif

} // namespace TextRuns

} // namespace sorv
