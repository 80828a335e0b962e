#pragma once
// The LZW image data of a GIF frame: codes packed least-significant bit
// first into sub-blocks of at most 255 bytes, ending with the end code and
// the empty sub-block.

#include "engine/core/Types.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sorv::gif {

// The LZW dictionary: the child code of each code and index, in an open
// hash table that stays in the cache (a code and an index are 20 bits, and
// at most 4096 codes are ever assigned). Kept by the caller so that frames
// reuse one allocation.
class LZWDictionary
{
public:
    static constexpr uint32 Codes = 4096;

    LZWDictionary() : m_keys(Slots, 0), m_children(Slots, 0), m_lastChild(Codes, 0) {}
    void clear()
    {
        std::fill(m_keys.begin(), m_keys.end(), 0u);
        std::fill(m_lastChild.begin(), m_lastChild.end(), 0u);
    }
    // 0 when the code has no child for the index.
    uint16 child(uint32 code, uint8 index) const
    {
        // A run of one index asks the same code for the same child again and
        // again.
        const uint32 last = m_lastChild[code];
        if (last != 0 && (last & 0xFF) == index)
        {
            return static_cast<uint16>(last >> 8);
        }
        const uint32 key = keyOf(code, index);
        for (uint32 slot = firstSlot(key);; slot = (slot + 1) & (Slots - 1))
        {
            if (m_keys[slot] == key)
            {
                return m_children[slot];
            }
            if (m_keys[slot] == 0)
            {
                return 0;
            }
        }
    }
    void setChild(uint32 code, uint8 index, uint16 child)
    {
        const uint32 key = keyOf(code, index);
        uint32 slot = firstSlot(key);
        while (m_keys[slot] != 0 && m_keys[slot] != key)
        {
            slot = (slot + 1) & (Slots - 1);
        }
        m_keys[slot] = key;
        m_children[slot] = child;
        m_lastChild[code] = uint32{child} << 8 | index;
    }

private:
    static constexpr uint32 Slots = 16384;

    // Never 0, which marks a free slot.
    static uint32 keyOf(uint32 code, uint8 index) { return (code << 8 | index) + 1; }
    static uint32 firstSlot(uint32 key) { return (key * 2654435761u) >> 18; }

    std::vector<uint32> m_keys;
    std::vector<uint16> m_children;
    // Each code's child last assigned, as child << 8 | index; 0 for none.
    std::vector<uint32> m_lastChild;
};

// Appends the minimum code size byte, the data sub-blocks of `count`
// indices (every fourth byte of `pixels`, from its fourth) and the block
// terminator.
void AppendLZWData(const uint8* pixels, std::size_t count, int32 depth, LZWDictionary& dictionary,
                   std::vector<uint8>& out);

} // namespace sorv::gif
