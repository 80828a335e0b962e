// The many-at-a-time paths of text decoding against the byte-at-a-time rule
// they replace: lines of every length up to 64 starting at every offset from
// a 16-byte boundary, with a byte that ends the fast run placed throughout.
#include "engine/core/TextRuns.hpp"
#include "engine/core/ByteArray.hpp"
#include "engine/core/TextLineDecoder.hpp"

#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace sorv;
using namespace std::string_literals;

namespace {

// The rule as stated: one character at a time, 0 meaning "nothing".
Array<String> LinesOneByOne(std::string_view bytes, TextEncoding encoding, std::size_t start)
{
    const std::size_t size = bytes.size();
    std::size_t pos = start;
    // Bytes past the end read as zero, so a sequence cut off by the end still gives a definite
    // value. The cast keeps bytes from 0x80 up from turning negative.
    const auto byteAt = [&](std::size_t i) -> uint32 { return i < size ? static_cast<uint8>(bytes[i]) : 0; };
    const auto readChar = [&]() -> char32_t
    {
        if (pos >= size)
        {
            return 0;
        }
        if (encoding == TextEncoding::UTF8)
        {
            const uint32 b = byteAt(pos++);
            // A stray continuation byte, 0x80 to 0xBF, comes back as 0 and so ends the line just
            // as a zero byte does.
            if (b < 0x80 || b < 0xC0)
            {
                return b < 0x80 ? static_cast<char16_t>(b) : 0;
            }
            const std::size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : 6;
            const uint32 b1 = length >= 2 ? byteAt(pos) : 0;
            const uint32 b2 = length >= 3 ? byteAt(pos + 1) : 0;
            const uint32 b3 = length >= 4 ? byteAt(pos + 2) : 0;
            // The bytes after the lead are consumed whatever they hold, line feeds included. E3 0A
            // 41 becomes the one character 0x3281 and the line goes on.
            pos = std::min(size, pos + length - 1);
            if (length == 4)
            {
                const auto continuation = [](uint32 c) { return c >= 0x80 && c <= 0xBF; };
                // F0 9F 98 80 gives 0x1F600. F0 8F BF BF gives 0xFFFF and F4 90 80 80 gives
                // 0x110000, both outside the accepted range, so each becomes one question mark.
                const char32_t c = ((b & 7) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
                const bool wellFormed = continuation(b1) && continuation(b2) && continuation(b3);
                return wellFormed && c >= 0x10000 && c <= 0x10FFFF ? c : U'?';
            }
            if (length > 4)
            {
                return U'?';
            }
            // The masks drop the lead byte's marker bits: C3 A9 gives 0xC0 | 0x29 = 0xE9. Overlong
            // forms are accepted, so C0 8A gives 0x0A and ends the line.
            return length == 2 ? ((b << 6) & 0x7FF) | (b1 & 0x3F)
                               : ((b << 12) | ((b1 << 6) & 0xFFF) | (b2 & 0x3F)) & 0xFFFF;
        }
        // A single byte left at the end is paired with zero: 41 reads as 0x0041 in little-endian
        // order and as 0x4100 in big-endian.
        const uint32 first = byteAt(pos);
        const uint32 second = byteAt(pos + 1);
        pos = std::min(size, pos + 2);
        return static_cast<char16_t>(encoding == TextEncoding::UTF16BE ? (first << 8) | second : first | (second << 8));
    };
    Array<String> lines;
    while (pos < size)
    {
        String line;
        // Zero and line feed both end a line and are left out of it. The outer loop needs a byte
        // still unread, so a line feed at the very end adds no empty line after it.
        for (char32_t c = readChar(); c != 0 && c != U'\n'; c = readChar())
        {
            if (c >= 0x10000)
            {
                // A character above 0xFFFF is stored as a surrogate pair: 0x1F600 becomes 0xD83D,
                // 0xDE00.
                line.str().push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                line.str().push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
            else if (c != U'\r')
            {
                line.str().push_back(static_cast<char16_t>(c));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

Array<String> DecodedLines(std::string_view bytes, TextEncoding encoding, std::size_t start)
{
    ByteArray source(bytes.data(), static_cast<int64>(bytes.size()));
    // One decoder for every case, as a reader reopened: its blocks are made once.
    static TextLineDecoder decoder;
    decoder.reset(&source, encoding, static_cast<int64>(start));
    Array<String> lines;
    String line;
    while (decoder.readLine(line))
    {
        lines.push_back(line);
    }
    // The decoder is static and outlives source, so it must let go of the pointer before source is
    // destroyed on return.
    decoder.reset(nullptr, TextEncoding::UTF8, 0);
    return lines;
}

// Neighbouring letters differ, so a character lost, doubled or moved by a block step shows up in
// the comparison.
std::string ASCIIRun(std::size_t length)
{
    std::string run;
    for (std::size_t i = 0; i < length; ++i)
    {
        run += static_cast<char>('A' + i % 26);
    }
    return run;
}

std::string UTF16Bytes(const std::u16string& units, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : units)
    {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // The braces matter: they list two characters, where parentheses would mean a count and a
        // fill character.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Where a break is put in a run of length bytes: each end, either side of
// the 8- and 16-byte steps, and the middle; length itself means none.
Array<std::size_t> BreakPlaces(std::size_t length)
{
    // Places may repeat, which costs time but no correctness: length 1 gives 0, 0, 1. Length 0
    // gives 0 twice, and both mean no break.
    Array<std::size_t> places;
    for (const std::size_t at : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63})
    {
        if (at < length)
        {
            places.push_back(at);
        }
    }
    places.push_back(length / 2);
    places.push_back(length);
    return places;
}

// Bytes that end a run of plain ASCII, malformed and well-formed alike.
const std::array<std::string, 15> UTF8Breaks = {
    "\r"s,
    "\0"s,
    "\x80"s,
    "\xBF"s,
    "\xE9"s,
    "\xC3\xA9"s,
    "\xE3\x81\x82"s,
    "\xF0\x9F\x98\x80"s,
    "\xF4\x8F\xBF\xBF"s,
    "\xF0\x8F\xBF\xBF"s,
    "\xF4\x90\x80\x80"s,
    "\xF0\x9F\x0A\x80"s,
    "\xE3\n"s,
    "\xC0\x8A"s,
    "\xFC\x80\x80\x80\x80\x80"s,
};

// The zero needs the s suffix, or the literal would end before it. U+0A30 and U+0D00 hold the byte
// of a line feed or carriage return without being one, which catches a search by single bytes;
// U+0D00 read in the wrong order would even be a carriage return.
const std::array<std::u16string, 6> UTF16Breaks = {
    u"\r", u"\0"s, u"\u0A30", u"\u0D00", u"\u3042", u"\U0001F600",
};

} // namespace

TEST(TextRuns, FastAndPortableRunsStopAtTheFirstBreak)
{
    constexpr std::array<uint8, 6> stops = {0x00, 0x0A, 0x0D, 0x80, 0xC3, 0xFF};
    // The furthest run starts at 15 and is 64 long, ending at 79, inside the 96 bytes. Sixteen
    // successive offsets meet every alignment wherever the array itself lies.
    std::array<uint8, 16 + 80> bytes{};
    for (std::size_t offset = 0; offset < 16; ++offset)
    {
        for (std::size_t length = 0; length <= 64; ++length)
        {
            for (const uint8 stop : stops)
            {
                for (const std::size_t at : BreakPlaces(length))
                {
                    SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << length << " stop "
                                                    << int(stop) << " at " << at);
                    uint8* run = bytes.data() + offset;
                    for (std::size_t i = 0; i < length; ++i)
                    {
                        // Bytes after the run are not cleared, so letters from earlier, longer
                        // runs can follow it and expose a count that goes past length.
                        run[i] = i == at ? stop : static_cast<uint8>('a' + i % 26);
                    }
                    const std::size_t plain = std::min(at, length);
                    std::array<char16_t, 80> fast{};
                    std::array<char16_t, 80> portable{};
                    ASSERT_EQ(TextRuns::WidenPlainBytes(run, length, fast.data()), plain);
                    ASSERT_EQ(TextRuns::Portable::WidenPlainBytes(run, length, portable.data()), plain);
                    for (std::size_t i = 0; i < plain; ++i)
                    {
                        ASSERT_EQ(fast[i], run[i]);
                        ASSERT_EQ(portable[i], run[i]);
                    }
                    // Zero, line feed and carriage return are ASCII and do not end this prefix.
                    // With length 20 and 0x0D at 7, widening stops at 7 while the prefix is 20.
                    const std::size_t ascii = stop < 0x80 ? length : plain;
                    ASSERT_EQ(TextRuns::ASCIIPrefix(run, length), ascii);
                    ASSERT_EQ(TextRuns::Portable::ASCIIPrefix(run, length), ascii);
                }
            }
        }
    }
}

TEST(TextRuns, UnitRunsStopAtZeroLineFeedAndCarriageReturnInEitherOrder)
{
    const std::array<char16_t, 6> stops = {0, u'\n', u'\r', 0x0A30, 0x0D00, 0x3042};
    for (const bool bigEndian : {false, true})
    {
        for (std::size_t length = 0; length <= 40; ++length)
        {
            for (const char16_t stop : stops)
            {
                for (const std::size_t at : BreakPlaces(length))
                {
                    std::u16string units(length, u'x');
                    if (at < length)
                    {
                        units[at] = stop;
                    }
                    const std::string bytes = UTF16Bytes(units, bigEndian);
                    const auto* data = reinterpret_cast<const uint8*>(bytes.data());
                    const bool breaks = stop == 0 || stop == u'\n' || stop == u'\r';
                    // Half of the stops are ordinary units, for which the run must go on to its
                    // full length in both byte orders.
                    const std::size_t plain = breaks ? std::min(at, length) : length;
                    ASSERT_EQ(TextRuns::PlainUnits(data, length, bigEndian), plain) << length << " " << at;
                    ASSERT_EQ(TextRuns::Portable::PlainUnits(data, length, bigEndian), plain);
                }
            }
        }
    }
}

TEST(TextLineDecoderFastPath, UTF8LinesMatchTheRuleAtEveryAlignment)
{
    for (std::size_t align = 0; align < 16; ++align)
    {
        for (std::size_t length = 0; length <= 64; ++length)
        {
            for (const std::string& odd : UTF8Breaks)
            {
                for (const std::size_t at : {std::size_t{0}, length / 2, length})
                {
                    std::string line = ASCIIRun(length);
                    line.insert(at, odd);
                    // The odd line starts at align + 1, so its starts cover all 16 alignments. It
                    // appears once before a line end and once at the end of the input: E9 placed
                    // last swallows the CR LF in the first copy, joining "next" to the line, and
                    // has no bytes to follow it in the second.
                    const std::string bytes = std::string(align, 'p') + "\n" + line + "\r\nnext\n" + line;
                    SCOPED_TRACE(testing::Message() << "align " << align << " length " << length << " at " << at);
                    ASSERT_EQ(DecodedLines(bytes, TextEncoding::UTF8, 0), LinesOneByOne(bytes, TextEncoding::UTF8, 0));
                }
            }
        }
    }
}

TEST(TextLineDecoderFastPath, UTF16LinesMatchTheRuleAtEveryAlignment)
{
    for (const TextEncoding encoding : {TextEncoding::UTF16LE, TextEncoding::UTF16BE})
    {
        for (std::size_t start = 0; start < 4; ++start)
        {
            for (std::size_t length = 0; length <= 64; ++length)
            {
                for (const std::u16string& odd : UTF16Breaks)
                {
                    for (const std::size_t at : {std::size_t{0}, length / 2, length})
                    {
                        std::u16string line(length, u'a');
                        line.insert(at, odd);
                        const std::u16string text = u"p\n" + line + u"\r\nnext\n" + line;
                        // The filler bytes lie before start and must not be decoded. An odd start
                        // puts the 16-bit units on odd offsets in the buffer.
                        const std::string bytes =
                            std::string(start, '\xAA') + UTF16Bytes(text, encoding == TextEncoding::UTF16BE);
                        SCOPED_TRACE(testing::Message() << "start " << start << " length " << length << " at " << at);
                        ASSERT_EQ(DecodedLines(bytes, encoding, start), LinesOneByOne(bytes, encoding, start));
                    }
                }
            }
        }
    }
}

TEST(TextLineDecoderFastPath, SequencesAndLineEndsAcrossTheBlockBoundary)
{
    const std::size_t block = static_cast<std::size_t>(TextLineDecoder::BlockSize);
    // The tail begins from 8 bytes before the block's end to 2 after it, so a sequence is cut at
    // each of its bytes. At block - 1, E3 is the last byte of one block and 81 82 open the next.
    // BlockSize must be at least 8, as the subtraction is unsigned.
    for (std::size_t before = block - 8; before <= block + 2; ++before)
    {
        for (const std::string& tail : {"\xE3\x81\x82\nz"s, "\xE3\nab\n"s, "\r\nq"s, "\xF0\x9F\x98\x80"s, "\xE3"s})
        {
            const std::string bytes = ASCIIRun(before) + tail;
            SCOPED_TRACE(testing::Message() << "before " << before);
            ASSERT_EQ(DecodedLines(bytes, TextEncoding::UTF8, 0), LinesOneByOne(bytes, TextEncoding::UTF8, 0));
        }
        // An odd number of bytes: the last unit is cut by the block or the end.
        const std::string units = ASCIIRun(before) + "\n\x41";
        // No unit here equals a line feed, so the input is one long line. With before even, the
        // last two bytes form 0x410A or 0x0A41; with it odd, the line feed byte joins the last
        // letter and 0x41 is left alone.
        ASSERT_EQ(DecodedLines(units, TextEncoding::UTF16LE, 0), LinesOneByOne(units, TextEncoding::UTF16LE, 0));
        ASSERT_EQ(DecodedLines(units, TextEncoding::UTF16BE, 0), LinesOneByOne(units, TextEncoding::UTF16BE, 0));
    }
}
