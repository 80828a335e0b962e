#include "engine/image/GIFLZW.hpp"

namespace sorv::gif {

namespace {

class LZWCodeWriter
{
public:
    explicit LZWCodeWriter(std::vector<uint8>& out) : m_out(out) {}

    void write(uint32 code, uint32 bits)
    {
        m_bits |= code << m_bitCount;
        m_bitCount += bits;
        while (m_bitCount >= 8)
        {
            push(static_cast<uint8>(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    // Completes the last byte with zero bits, writes the open sub-block and
    // the terminator.
    void finish()
    {
        if (m_bitCount > 0)
        {
            push(static_cast<uint8>(m_bits & 0xFF));
            m_bits = 0;
            m_bitCount = 0;
        }
        flushBlock();
        m_out.push_back(0);
    }

private:
    void push(uint8 byte)
    {
        m_block[m_blockSize++] = byte;
        if (m_blockSize == 255)
        {
            flushBlock();
        }
    }

    void flushBlock()
    {
        if (m_blockSize == 0)
        {
            return;
        }
        m_out.push_back(static_cast<uint8>(m_blockSize));
        m_out.insert(m_out.end(), m_block, m_block + m_blockSize);
        m_blockSize = 0;
    }

    std::vector<uint8>& m_out;
    uint32 m_bits = 0;
    uint32 m_bitCount = 0;
    uint8 m_block[255] = {};
    uint32 m_blockSize = 0;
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

    LZWCodeWriter writer(out);
    writer.write(clearCode, codeSize);
    bool haveCode = false;
    uint32 current = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint8 index = pixels[i * 4 + 3];
        if (!haveCode)
        {
            current = index;
            haveCode = true;
            continue;
        }
        const uint16 child = dictionary.child(current, index);
        if (child != 0)
        {
            current = child;
            continue;
        }
        writer.write(current, codeSize);
        dictionary.setChild(current, index, static_cast<uint16>(++highestCode));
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
    }
    if (haveCode)
    {
        writer.write(current, codeSize);
    }
    writer.write(clearCode, codeSize);
    writer.write(clearCode + 1, firstCodeSize);
    writer.finish();
}

} // namespace sorv::gif
