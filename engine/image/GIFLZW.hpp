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

    // The tables as plain pointers for the encoding loop: held in registers,
    // they need no reload after each byte the loop writes.
    class Tables
    {
    public:
        // The code's child for the index; when it has none, `next` becomes
        // that child and the answer is 0. One probe serves both, as a miss
        // is always followed by the new code.
        uint32 childOrAdd(uint32 code, uint8 index, uint32 next) const
        {
            // A run of one index asks the same code for the same child again
            // and again.
            const uint32 last = m_lastChild[code];
            if (last != 0 && (last & 0xFF) == index)
            {
                return last >> 8;
            }
            const uint32 key = code << 8 | index;
            uint32 slot = FirstSlot(key);
            for (;; slot = (slot + 1) & (Slots - 1))
            {
                const uint32 entry = m_slots[slot];
                if (entry == 0)
                {
                    break;
                }
                if (entry >> ChildBits == key)
                {
                    return entry & ((1u << ChildBits) - 1);
                }
            }
            m_slots[slot] = key << ChildBits | next;
            m_lastChild[code] = next << 8 | index;
            return 0;
        }

        // The codes of one index repeated: flat areas walk them by length
        // instead of code by code. The hash table never holds them.
        uint32 longestRun(uint8 index) const { return m_longestRun[index]; }
        uint32 runCode(uint8 index, uint32 length) const { return m_runCodes[index * Codes + length]; }
        // The code of the index repeated one time more than the longest so far.
        void addRun(uint8 index, uint32 code) const
        {
            m_runCodes[index * Codes + ++m_longestRun[index]] = static_cast<uint16>(code);
        }

    private:
        friend class LZWDictionary;
        Tables(uint32* slots, uint32* lastChild, uint16* runCodes, uint16* longestRun)
            : m_slots(slots), m_lastChild(lastChild), m_runCodes(runCodes), m_longestRun(longestRun)
        {
        }

        uint32* m_slots;
        uint32* m_lastChild;
        uint16* m_runCodes;
        uint16* m_longestRun;
    };

    LZWDictionary()
        : m_slots(Slots, 0), m_lastChild(Codes, 0), m_runCodes(std::size_t{Indices} * Codes, 0),
          m_longestRun(Indices, 0)
    {
    }
    void clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), 0u);
        std::fill(m_lastChild.begin(), m_lastChild.end(), 0u);
        // Each index alone is its own code.
        for (uint32 index = 0; index < Indices; ++index)
        {
            m_runCodes[index * Codes + 1] = static_cast<uint16>(index);
            m_longestRun[index] = 1;
        }
    }
    Tables tables() { return Tables(m_slots.data(), m_lastChild.data(), m_runCodes.data(), m_longestRun.data()); }
    // Room for the packed codes of a frame, kept between frames.
    std::vector<uint8>& codeBytes() { return m_codeBytes; }

private:
    static constexpr uint32 Slots = 16384;
    static constexpr uint32 ChildBits = 12;
    static constexpr uint32 Indices = 256;

    static uint32 FirstSlot(uint32 key) { return ((key + 1) * 2654435761u) >> 18; }

    // The key (code << 8 | index) above the child's 12 bits; 0 marks a free
    // slot, as no child is code 0.
    std::vector<uint32> m_slots;
    // Each code's child last assigned, as child << 8 | index; 0 for none.
    std::vector<uint32> m_lastChild;
    // Row by index: the code of the index repeated n times at n, up to the
    // row's longest run.
    std::vector<uint16> m_runCodes;
    std::vector<uint16> m_longestRun;
    std::vector<uint8> m_codeBytes;
};

// Appends the minimum code size byte, the data sub-blocks of `count`
// indices (every fourth byte of `pixels`, from its fourth) and the block
// terminator.
void AppendLZWData(const uint8* pixels, std::size_t count, int32 depth, LZWDictionary& dictionary,
                   std::vector<uint8>& out);

} // namespace sorv::gif
