#pragma once
// Runs of plain text in a text file's bytes, taken many at a time: most
// lines of the files the engine reads are ASCII, and a test per byte that
// branches where a run ends is what decoding them would otherwise cost.
//
// "Plain" is what a line takes over unchanged: in UTF-8, a byte below 0x80
// other than NUL, LF and CR; in UTF-16, a unit other than 0, LF and CR.

#include "engine/core/Types.hpp"

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorv {

namespace TextRuns {

// Widens the plain bytes at the start of bytes[0, size) into out and returns
// how many there were. Whole steps are taken: bytes[size, size + Slack)
// must be readable (what they hold does not matter), and out must have room
// for size + Slack units, those after the returned count written over.
inline constexpr std::size_t Slack = 16;
inline std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out);

// How many plain units stand at the start of units[0, count), two bytes
// each in the byte order given.
std::size_t PlainUnits(const uint8* units, std::size_t count, bool bigEndian);

// How many bytes at the start of bytes[0, size) are below 0x80.
std::size_t ASCIIPrefix(const uint8* bytes, std::size_t size);

// The same, without vector instructions: what the ones above use where the
// compiler has no SSE2, and kept callable everywhere so both agree.
namespace Portable {
std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out);
std::size_t PlainUnits(const uint8* units, std::size_t count, bool bigEndian);
std::size_t ASCIIPrefix(const uint8* bytes, std::size_t size);
} // namespace Portable

// Inline: it runs once or twice a line, on short runs, where a call would
// cost as much as the work.
#if defined(__SSE2__)
inline std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi8(10);
    const __m128i carriageReturn = _mm_set1_epi8(13);
    for (std::size_t i = 0; i < size; i += 16)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        // A byte of 0x80 or more has its top bit set already; the others
        // that stop a run compare to all ones.
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(v, _mm_cmpeq_epi8(v, zero)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, lineFeed), _mm_cmpeq_epi8(v, carriageReturn)));
        // The bytes past size stop the run as well.
        const uint32 past = size - i >= 16 ? 0u : ~0u << (size - i);
        const uint32 bits = static_cast<uint32>(_mm_movemask_epi8(stops)) | past;
        if (bits != 0)
        {
            return i + static_cast<std::size_t>(std::countr_zero(bits));
        }
    }
    return size;
}
#else
inline std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out)
{
    return Portable::WidenPlainBytes(bytes, size, out);
}
#endif

} // namespace TextRuns

} // namespace sorv
