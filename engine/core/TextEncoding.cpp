#include "engine/core/TextEncoding.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/TextRuns.hpp"

namespace sorv {

namespace {

constexpr int64 ScanBlockSize = 65536;

// Continuation bytes a lead byte announces; -1 for a byte that cannot start
// a sequence.
constexpr int8 ContinuationCount(uint8 lead)
{
    if (lead < 0x80)
    {
        return 0;
    }
    if (lead < 0xC2)
    {
        return -1;
    }
    if (lead < 0xE0)
    {
        return 1;
    }
    if (lead < 0xF0)
    {
        return 2;
    }
    if (lead < 0xF8)
    {
        return 3;
    }
    if (lead < 0xFC)
    {
        return 4;
    }
    return lead < 0xFE ? 5 : -1;
}

// Scans one block, carrying the count of continuation bytes still expected
// from the block before. False at the first byte that breaks UTF-8.
bool ScanBlock(const uint8* bytes, std::size_t size, int& expected)
{
    std::size_t i = 0;
    while (i < size)
    {
        if (expected == 0)
        {
            // Most text is mostly ASCII: its runs are passed over many bytes
            // at a time.
            i += TextRuns::ASCIIPrefix(bytes + i, size - i);
            if (i == size)
            {
                break;
            }
            const int8 count = ContinuationCount(bytes[i]);
            if (count < 0)
            {
                return false;
            }
            expected = count;
        }
        else if ((bytes[i] & 0xC0) == 0x80)
        {
            --expected;
        }
        else
        {
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

TextEncoding DetectTextEncoding(const IReader& source, int32& bomLength)
{
    bomLength = 0;
    if (!source.isOpened())
    {
        return TextEncoding::UTF8;
    }
    uint8 head[3] = {};
    source.lookahead(head, 0, 3);
    if (head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    {
        bomLength = 3;
        return TextEncoding::UTF8;
    }
    if (head[0] == 0xFF && head[1] == 0xFE)
    {
        bomLength = 2;
        return TextEncoding::UTF16LE;
    }
    if (head[0] == 0xFE && head[1] == 0xFF)
    {
        bomLength = 2;
        return TextEncoding::UTF16BE;
    }
    Array<uint8> block(static_cast<std::size_t>(ScanBlockSize));
    int expected = 0;
    for (int64 pos = 0; pos < source.size();)
    {
        const int64 n = source.lookahead(block.data(), pos, ScanBlockSize);
        if (n <= 0)
        {
            break;
        }
        if (!ScanBlock(block.data(), static_cast<std::size_t>(n), expected))
        {
            return TextEncoding::Default;
        }
        pos += n;
    }
    return TextEncoding::UTF8;
}

TextEncoding DetectTextEncoding(const FilePath& path, int32& bomLength)
{
    const BinaryReader reader(path);
    return DetectTextEncoding(reader, bomLength);
}

} // namespace sorv
