#pragma once
// The LZW image data of a GIF frame: codes packed least-significant bit
// first into sub-blocks of at most 255 bytes, ending with the end code and
// the empty sub-block.

#include "engine/core/Types.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sorv::gif {

// A dictionary of 4096 codes, each with a child code for every index; kept
// by the caller so that frames reuse one allocation.
class LZWDictionary
{
public:
    static constexpr uint32 Codes = 4096;

    LZWDictionary() : m_children(std::size_t{Codes} * 256, 0) {}
    void clear() { std::fill(m_children.begin(), m_children.end(), uint16{0}); }
    uint16& child(uint32 code, uint8 index) { return m_children[std::size_t{code} * 256 + index]; }

private:
    std::vector<uint16> m_children;
};

// Appends the minimum code size byte, the data sub-blocks of `count`
// indices (every fourth byte of `pixels`, from its fourth) and the block
// terminator.
void AppendLZWData(const uint8* pixels, std::size_t count, int32 depth, LZWDictionary& dictionary,
                   std::vector<uint8>& out);

} // namespace sorv::gif
