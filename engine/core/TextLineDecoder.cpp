#include "engine/core/TextLineDecoder.hpp"

#include "engine/core/TextRuns.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorv {

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;

// The bytes of a UTF-8 sequence that starts with lead (0xC0 or more).
constexpr int SequenceLength(uint8 lead)
{
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
}

// A four-byte sequence: the character it encodes beyond the Basic
// Multilingual Plane, or "?" for anything else.
constexpr char32_t FourByteCharacter(uint8 lead, uint32 b1, uint32 b2, uint32 b3)
{
    const bool continued = ((b1 & b2 & b3) & 0xC0) == 0x80 && ((b1 | b2 | b3) & 0x40) == 0;
    const char32_t c = ((lead & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
    return continued && c >= 0x10000 && c <= 0x10FFFF ? c : U'?';
}

} // namespace

void TextLineDecoder::reset(IReader* source, TextEncoding encoding, int64 start)
{
    m_source = source;
    m_encoding = encoding;
    m_pos = 0;
    m_end = 0;
    m_next = start;
    m_stop = source ? source->size() : 0;
    m_exhausted = !source || start >= m_stop;
    if (m_buffer.empty())
    {
        m_buffer.resize(static_cast<std::size_t>(BlockSize) + TextRuns::Slack);
        // A block's bytes give at most one unit each (a four-byte sequence
        // two), and a sequence cut by the block's end one more.
        m_units.resize(static_cast<std::size_t>(BlockSize) + 1 + TextRuns::Slack);
    }
}

bool TextLineDecoder::atEnd() const
{
    return m_pos == m_end && m_exhausted;
}

bool TextLineDecoder::refill()
{
    m_pos = 0;
    m_end = 0;
    if (m_exhausted)
    {
        return false;
    }
    const int64 n = m_source->read(m_buffer.data(), m_next, std::min(BlockSize, m_stop - m_next));
    if (n <= 0)
    {
        // The source holds less than it did at reset: stop here, or a reader
        // would wait forever for the bytes it was promised.
        m_exhausted = true;
        return false;
    }
    m_next += n;
    m_end = static_cast<std::size_t>(n);
    m_exhausted = m_next >= m_stop;
    return true;
}

int TextLineDecoder::nextByte()
{
    if (m_pos == m_end && !refill())
    {
        return -1;
    }
    return m_buffer[m_pos++];
}

bool TextLineDecoder::readLine(String& line)
{
    if (atEnd())
    {
        return false;
    }
    switch (m_encoding)
    {
    case TextEncoding::UTF8:
        line.clear();
        readUTF8Line(line.str());
        break;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
        line.clear();
        readUTF16Line(line.str(), m_encoding == TextEncoding::UTF16BE);
        break;
    case TextEncoding::Default:
        readANSILine(line);
        break;
    }
    return true;
}

// The lenient decoding of text read as UTF-8: the continuation bytes of
// two- and three-byte sequences are taken without a check (missing ones
// count as 0). A four-byte sequence that encodes a character beyond the
// Basic Multilingual Plane gives that character; any other sequence of four
// bytes or more gives one "?".
char32_t TextLineDecoder::decodeUTF8Sequence(uint8 lead)
{
    const int length = SequenceLength(lead);
    uint32 units[3] = {};
    if (m_pos + static_cast<std::size_t>(length - 1) <= m_end)
    {
        const uint8* data = m_buffer.data() + m_pos;
        m_pos += static_cast<std::size_t>(length - 1);
        if (length >= 4)
        {
            return length == 4 ? FourByteCharacter(lead, data[0], data[1], data[2]) : U'?';
        }
        units[0] = data[0];
        units[1] = length >= 3 ? data[1] : 0;
    }
    else
    {
        for (int i = 1; i < length; ++i)
        {
            const int b = nextByte();
            if (i <= 3)
            {
                units[i - 1] = b < 0 ? 0 : static_cast<uint32>(b);
            }
        }
        if (length >= 4)
        {
            return length == 4 ? FourByteCharacter(lead, units[0], units[1], units[2]) : U'?';
        }
    }
    if (length == 2)
    {
        return ((lead << 6) & 0x7FF) | (units[0] & 0x3F);
    }
    return static_cast<char16_t>((lead << 12) | ((units[0] << 6) & 0xFFF) | (units[1] & 0x3F));
}

void TextLineDecoder::readUTF8Line(std::u16string& line)
{
    // The units of this block's part of the line are gathered apart, so
    // the line grows once per block without being filled first.
    char16_t* const out = m_units.data();
    for (;;)
    {
        if (m_pos == m_end && !refill())
        {
            return;
        }
        const uint8* const data = m_buffer.data();
        std::size_t length = 0;
        // Past the line limit the rest of the line is read and dropped.
        const auto done = [&]
        {
            const std::size_t room = line.size() < m_lineLimit ? m_lineLimit - line.size() : 0;
            std::size_t kept = std::min(length, room);
            // A cut line never ends in half a surrogate pair.
            if (kept < length && kept > 0 && out[kept - 1] >= 0xD800 && out[kept - 1] <= 0xDBFF)
            {
                --kept;
            }
            line.append(out, kept);
        };
        while (m_pos < m_end)
        {
            const std::size_t run = TextRuns::WidenPlainBytes(data + m_pos, m_end - m_pos, out + length);
            m_pos += run;
            length += run;
            if (m_pos == m_end)
            {
                break;
            }
            const uint8 b = data[m_pos++];
            if (b == CarriageReturn)
            {
                // Most lines end with CR LF: the line ends here at once.
                if (m_pos < m_end && data[m_pos] == LineFeed)
                {
                    ++m_pos;
                    done();
                    return;
                }
                continue;
            }
            if (b < 0xC0)
            {
                // A line feed, NUL, or a continuation byte where a character
                // should start.
                done();
                return;
            }
            // A sequence takes its continuation bytes unchecked, so it may
            // reach into the next block.
            const bool crosses = m_pos + static_cast<std::size_t>(SequenceLength(b) - 1) > m_end;
            const char32_t c = decodeUTF8Sequence(b);
            if (c == 0 || c == LineFeed)
            {
                done();
                return;
            }
            if (c >= 0x10000)
            {
                out[length++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                out[length++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            else if (c != CarriageReturn)
            {
                out[length++] = static_cast<char16_t>(c);
            }
            if (crosses)
            {
                break;
            }
        }
        done();
    }
}

void TextLineDecoder::readUTF16Line(std::u16string& line, bool bigEndian)
{
    for (;;)
    {
        char16_t unit;
        if (m_end - m_pos >= 2)
        {
            const uint8* const data = m_buffer.data() + m_pos;
            const std::size_t run = TextRuns::PlainUnits(data, (m_end - m_pos) / 2, bigEndian);
            if (run > 0)
            {
                const std::size_t length = line.size();
                const std::size_t kept = std::min(run, length < m_lineLimit ? m_lineLimit - length : 0);
                line.resize(length + kept);
                char16_t* const out = line.data() + length;
                if (!bigEndian && std::endian::native == std::endian::little)
                {
                    std::memcpy(out, data, kept * 2);
                }
                else
                {
                    for (std::size_t i = 0; i < kept; ++i)
                    {
                        const uint8 first = data[2 * i];
                        const uint8 second = data[2 * i + 1];
                        out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
                    }
                }
                m_pos += run * 2;
                continue;
            }
            const uint8 first = data[0];
            const uint8 second = data[1];
            m_pos += 2;
            unit = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
        }
        else
        {
            const int first = nextByte();
            if (first < 0)
            {
                return;
            }
            // With one byte left, it is the unit's low (LE) or high (BE) byte.
            const int second = nextByte();
            const int low = bigEndian ? (second < 0 ? 0 : second) : first;
            const int high = bigEndian ? first : (second < 0 ? 0 : second);
            unit = static_cast<char16_t>(low | (high << 8));
        }
        if (unit == 0 || unit == LineFeed)
        {
            return;
        }
        if (unit != CarriageReturn && line.size() < m_lineLimit)
        {
            line.push_back(unit);
        }
    }
}

void TextLineDecoder::readANSILine(String& line)
{
    std::string bytes;
    bool endedWithLineFeed = false;
    for (;;)
    {
        if (m_pos == m_end && !refill())
        {
            break;
        }
        const uint8* data = m_buffer.data();
        const auto* found = std::find(data + m_pos, data + m_end, static_cast<uint8>(LineFeed));
        // Two bytes at most make one unit, so twice the limit in bytes
        // still decodes to at least the limit.
        const std::size_t byteLimit = m_lineLimit > bytes.max_size() / 2 ? bytes.max_size() : m_lineLimit * 2;
        const std::size_t room = bytes.size() < byteLimit ? byteLimit - bytes.size() : 0;
        const auto* begin = reinterpret_cast<const char*>(data + m_pos);
        bytes.append(begin, std::min(static_cast<std::size_t>(found - (data + m_pos)), room));
        m_pos = static_cast<std::size_t>(found - data);
        if (m_pos < m_end)
        {
            ++m_pos;
            endedWithLineFeed = true;
            break;
        }
    }
    // CR LF is one line end, as a text-mode stream reads it. CP932 never
    // uses 0x0A or 0x0D inside a double-byte character, so cutting the bytes
    // at them before decoding is safe.
    if (endedWithLineFeed && !bytes.empty() && bytes.back() == '\r')
    {
        bytes.pop_back();
    }
    line = Widen(bytes);
}

} // namespace sorv
