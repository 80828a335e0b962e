/*
 * Reads and writes portable pixmaps. DecodePPM pulls bytes through a ByteScanner, parses the
 * header, compares the size it promises with the bytes left, and only then allocates the image and
 * reads the samples as text or bytes. The scanner reads ahead of what it hands out, so once it is
 * in use the data must be taken through it, and the reader's position has to be corrected by
 * buffered(). EncodePPM collects text and writes it in chunks.
 */
#include "engine/image/PPMCodec.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/image/ByteOrder.hpp"
#include "engine/image/PixelRows.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace sorv {

namespace {

// Keeps a binary sample to one byte, which ReadBinarySamples relies on.
constexpr int32 MaxValueLimit = 255;

// Bytes of the reader through a small buffer, one at a time.
class ByteScanner
{
public:
    explicit ByteScanner(IReader& reader) : m_reader(reader) {}

    // -1 at the end of the data.
    int peek()
    {
        if (m_next == m_end && !refill())
        {
            return -1;
        }
        return m_buffer[m_next];
    }
    int get()
    {
        const int c = peek();
        if (c >= 0)
        {
            ++m_next;
        }
        return c;
    }
    // Empties the buffer first and refills it as often as needed. On false, the bytes before the
    // end have already been copied and taken.
    bool read(uint8* out, std::size_t count)
    {
        while (count > 0)
        {
            if (m_next == m_end && !refill())
            {
                return false;
            }
            const std::size_t n = std::min(count, m_end - m_next);
            std::copy(m_buffer + m_next, m_buffer + m_next + n, out);
            m_next += n;
            out += n;
            count -= n;
        }
        return true;
    }

    // Bytes read from the reader but not yet taken.
    int64 buffered() const { return static_cast<int64>(m_end - m_next); }

private:
    // Overwrites the buffer, so it may run only when m_next == m_end. When the reader gives
    // nothing, both become 0, which again counts as empty.
    bool refill()
    {
        const int64 n = m_reader.read(m_buffer, sizeof(m_buffer));
        m_next = 0;
        m_end = n > 0 ? static_cast<std::size_t>(n) : 0;
        return m_end > 0;
    }

    IReader& m_reader;
    uint8 m_buffer[16384];
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whitespace and "#" comments (to the end of their line) before a header field.
void SkipSeparators(ByteScanner& in)
{
    for (;;)
    {
        const int c = in.peek();
        if (IsSpace(c))
        {
            in.get();
        }
        else if (c == '#')
        {
            // Stops in front of the line end, which the next round takes as whitespace.
            while (in.peek() >= 0 && in.peek() != '\n' && in.peek() != '\r')
            {
                in.get();
            }
        }
        else
        {
            return;
        }
    }
}

// A decimal number of at most `limit`; -1 when there is none or it is larger.
int32 ReadNumber(ByteScanner& in, int32 limit)
{
    int64 value = 0;
    int digits = 0;
    while (in.peek() >= '0' && in.peek() <= '9')
    {
        value = value * 10 + (in.get() - '0');
        // Testing after each digit keeps value from overflowing however long the number is; with a
        // limit of 255, "256" fails at its third digit.
        if (value > limit)
        {
            return -1;
        }
        ++digits;
    }
    return digits > 0 ? static_cast<int32>(value) : -1;
}

// A sample scaled from 0..maximum to 0..255, rounding half up.
uint8 Rescale(int32 value, int32 maximum)
{
    if (maximum == 255)
    {
        return static_cast<uint8>(value);
    }
    // With a maximum of 2, a value of 1 becomes floor(0.5 * 255 + 0.5) = 128; with 15, a value of
    // 7 becomes 119.
    const double c = value * (1.0 / maximum);
    if (c >= 1.0)
    {
        return 255;
    }
    if (c <= 0.0)
    {
        return 0;
    }
    return static_cast<uint8>(std::floor(c * 255.0 + 0.5));
}

// Only whitespace may separate the samples: a "#" here gives no number and ends in false, as does
// a sample above maximum.
bool ReadPlainSamples(ByteScanner& in, int32 maximum, Image& image)
{
    for (Color& pixel : image)
    {
        uint8 rgb[3];
        for (uint8& channel : rgb)
        {
            while (IsSpace(in.peek()))
            {
                in.get();
            }
            const int32 value = ReadNumber(in, maximum);
            if (value < 0)
            {
                return false;
            }
            channel = Rescale(value, maximum);
        }
        pixel = Color(rgb[0], rgb[1], rgb[2], 255);
    }
    return true;
}

bool ReadBinarySamples(ByteScanner& in, int32 maximum, Image& image)
{
    Array<uint8> row(std::size_t(image.width()) * 3);
    for (uint32 y = 0; y < image.height(); ++y)
    {
        if (!in.read(row.data(), row.size()))
        {
            return false;
        }
        Color* out = image[y];
        if (maximum == 255)
        {
            if (!imageImpl::RGBToRGBA(row.data(), out, image.width()))
            {
                return false;
            }
            continue;
        }
        for (uint32 x = 0; x < image.width(); ++x)
        {
            const uint8* s = row.data() + 3 * x;
            // A byte can exceed a maximum below 255; such a file is refused, not clipped.
            if (s[0] > maximum || s[1] > maximum || s[2] > maximum)
            {
                return false;
            }
            out[x] = Color(Rescale(s[0], maximum), Rescale(s[1], maximum), Rescale(s[2], maximum), 255);
        }
    }
    return true;
}

} // namespace

Image DecodePPM(IReader& reader)
{
    ByteScanner in(reader);
    if (in.get() != 'P')
    {
        return {};
    }
    const int kind = in.get();
    if (kind != '3' && kind != '6')
    {
        return {};
    }
    int32 fields[3];
    const int32 limits[3] = {int32(Image::MaxSide), int32(Image::MaxSide), MaxValueLimit};
    for (int i = 0; i < 3; ++i)
    {
        // The magic and each field must be followed by a separator.
        if (!IsSpace(in.peek()) && in.peek() != '#')
        {
            return {};
        }
        SkipSeparators(in);
        fields[i] = ReadNumber(in, limits[i]);
        // Catches a zero as well as the -1 of ReadNumber.
        if (fields[i] < 1)
        {
            return {};
        }
    }
    // Plain samples take at least two bytes each (a digit and a separator).
    const int64 samples = int64(fields[0]) * fields[1] * 3;
    // The reader is already past the buffered bytes, so they are added back. 2 x 2 pixels have 12
    // samples: 12 bytes in binary, 23 in plain text, whose last sample needs no separator. Testing
    // before the allocation keeps a short file from claiming a large image.
    if (reader.size() - reader.getPos() + in.buffered() < (kind == '6' ? samples : 2 * samples - 1))
    {
        return {};
    }
    Image image(static_cast<uint32>(fields[0]), static_cast<uint32>(fields[1]));
    const int32 maximum = fields[2];
    if (kind == '6')
    {
        // Exactly one whitespace byte separates the header from the samples.
        if (!IsSpace(in.get()) || !ReadBinarySamples(in, maximum, image))
        {
            return {};
        }
    }
    else if (!ReadPlainSamples(in, maximum, image))
    {
        return {};
    }
    return image;
}

// A file that cannot be opened gives an empty image, just as bad data does.
Image DecodePPM(const FilePath& path)
{
    BinaryReader reader(path);
    return reader.isOpened() ? DecodePPM(reader) : Image();
}

bool EncodePPM(const Image& image, IWriter& writer)
{
    if (image.isEmpty())
    {
        return false;
    }
    std::string text = "P3\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    constexpr std::size_t FlushAt = 60000;
    // A line has at most 12 characters ("255 255 255" and the LF), so text grows to at most 60011
    // and needs no reallocation.
    text.reserve(FlushAt + 16);
    for (const Color& pixel : image)
    {
        char line[16];
        char* end = std::to_chars(line, line + 3, pixel.r).ptr;
        *end++ = ' ';
        end = std::to_chars(end, end + 3, pixel.g).ptr;
        *end++ = ' ';
        end = std::to_chars(end, end + 3, pixel.b).ptr;
        *end++ = '\n';
        text.append(line, end);
        if (text.size() >= FlushAt)
        {
            // When this fails, earlier chunks have already gone to the writer.
            if (!imageImpl::WriteAll(writer, text.data(), text.size()))
            {
                return false;
            }
            text.clear();
        }
    }
    // Writes the rest, which is empty when the last pixel filled a chunk.
    return imageImpl::WriteAll(writer, text.data(), text.size());
}

} // namespace sorv
