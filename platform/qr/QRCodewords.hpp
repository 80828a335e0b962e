#pragma once
// Where a QR symbol keeps its codewords: the modules that carry them, the
// order they are placed in, and the blocks the data codewords are
// interleaved from.

#include <cstdint>
#include <span>
#include <vector>

namespace sorv::platform::qr {

// The centres of the alignment patterns along each axis; none for version 1.
std::vector<int> QRAlignmentCentres(int version);

// The modules of a version's symbol that carry codewords, in placement
// order: column pairs from the right, up and down in turn, the right module
// of a pair first; each as row * side + column.
std::vector<int> QRCodewordModules(int version);

// How many data codewords (error correction left out) the version holds at
// the level, numbered as the format word has it (0 M, 1 L, 2 H, 3 Q).
int QRDataCodewordCount(int version, int formatLevel);

// The data codewords in the order they were written, from the codewords in
// the order they are placed; empty when too few are given.
std::vector<std::uint8_t> QRDeinterleaveData(std::span<const std::uint8_t> placed, int version, int formatLevel);

} // namespace sorv::platform::qr
