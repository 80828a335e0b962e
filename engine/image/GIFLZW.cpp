#include "engine/image/GIFLZW.hpp"

namespace sorv::gif {

namespace {

// Codes go into one run of bytes, cut into sub-blocks only at the end.
class LZWCodeWriter
{
public:
    // `room` must hold every byte the codes will take.
    explicit LZWCodeWriter(uint8* room) : m_start(room), m_next(room) {}

    void write(uint32 code, uint32 bits)
    {
        m_bits |= uint64{code} << m_bitCount;
        m_bitCount += bits;
        if (m_bitCount >= 32)
        {
            for (int i = 0; i < 4; ++i)
            {
                m_next[i] = static_cast<uint8>(m_bits >> (8 * i));
            }
            m_next += 4;
            m_bits >>= 32;
            m_bitCount -= 32;
        }
    }

    // Completes the last byte with zero bits, then appends the bytes in
    // sub-blocks of at most 255 and the terminator.
    void finish(std::vector<uint8>& out)
    {
        for (; m_bitCount > 0; m_bitCount = m_bitCount > 8 ? m_bitCount - 8 : 0)
        {
            *m_next++ = static_cast<uint8>(m_bits & 0xFF);
            m_bits >>= 8;
        }
        for (const uint8* at = m_start; at < m_next; at += 255)
        {
            const std::size_t size = std::min<std::size_t>(255, static_cast<std::size_t>(m_next - at));
            out.push_back(static_cast<uint8>(size));
            out.insert(out.end(), at, at + size);
        }
        out.push_back(0);
    }

private:
    const uint8* m_start;
    uint8* m_next;
    uint64 m_bits = 0;
    uint32 m_bitCount = 0;
};

} // namespace

void AppendLZWData(const uint8* pixels, std::size_t count, int32 depth, LZWDictionary& dictionary,
                   std::vector<uint8>& out)
{
    out.push_back(static_cast<uint8>(depth));
    const uint32 clearCode = 1u << depth;
    const uint32 firstCodeSize = static_cast<uint32>(depth) + 1;
    uint32 codeSize = firstCodeSize;
    uint32 highestCode = clearCode + 1;
    dictionary.clear();

    // At most one code an index, a clear code every 3,838 and four more, of
    // at most 12 bits each.
    std::vector<uint8>& room = dictionary.codeBytes();
    room.resize(std::max(room.size(), count * 2 + 64));
    LZWCodeWriter writer(room.data());
    const LZWDictionary::Tables tables = dictionary.tables();
    writer.write(clearCode, codeSize);
    if (count > 0)
    {
        constexpr int32 NoRun = -1;
        uint32 current = pixels[3];
        // When current stands for one index repeated, that index and how
        // many times.
        int32 runIndex = static_cast<int32>(current);
        uint32 runLength = 1;
        std::size_t i = 1;
        while (i < count)
        {
            const uint8 index = pixels[i * 4 + 3];
            if (static_cast<int32>(index) == runIndex)
            {
                // Take as much of the run as the known codes reach at once.
                const std::size_t known = tables.longestRun(index) - runLength;
                const std::size_t end = i + std::min(known, count - i);
                std::size_t next = i;
                while (next < end && pixels[next * 4 + 3] == index)
                {
                    ++next;
                }
                if (next > i)
                {
                    runLength += static_cast<uint32>(next - i);
                    current = tables.runCode(index, runLength);
                    i = next;
                    continue;
                }
                writer.write(current, codeSize);
                tables.addRun(index, highestCode + 1);
            }
            else
            {
                const uint32 child = tables.childOrAdd(current, index, highestCode + 1);
                if (child != 0)
                {
                    current = child;
                    runIndex = NoRun;
                    ++i;
                    continue;
                }
                writer.write(current, codeSize);
            }
            ++highestCode;
            if (highestCode >= (1u << codeSize))
            {
                ++codeSize;
            }
            if (highestCode == LZWDictionary::Codes - 1)
            {
                writer.write(clearCode, codeSize);
                dictionary.clear();
                codeSize = firstCodeSize;
                highestCode = clearCode + 1;
            }
            current = index;
            runIndex = index;
            runLength = 1;
            ++i;
        }
        writer.write(current, codeSize);
    }
    writer.write(clearCode, codeSize);
    writer.write(clearCode + 1, firstCodeSize);
    writer.finish(out);
}

} // namespace sorv::gif
