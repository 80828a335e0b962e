#pragma once
// Runs of plain text in a text file's bytes, taken many at a time: most
// lines of the files the engine reads are ASCII, and a test per byte that
// branches where a run ends is what decoding them would otherwise cost.
//
// "Plain" is what a line takes over unchanged: in UTF-8, a byte below 0x80
// other than NUL, LF and CR; in UTF-16, a unit other than 0, LF and CR.

#include "engine/core/Types.hpp"

#include <cstddef>

namespace sorv {

namespace TextRuns {

// Widens the plain bytes at the start of bytes[0, size) into out and returns
// how many there were. out must have room for size units; those after the
// returned count may have been written over.
std::size_t WidenPlainBytes(const uint8* bytes, std::size_t size, char16_t* out);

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

} // namespace TextRuns

} // namespace sorv
