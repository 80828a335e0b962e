/*
 * Builds small image files byte by byte in memory, so that tests control each header field and
 * need no encoder. The integer helpers append to a growing buffer, and the file builders are made
 * from them. A PNG wraps its rows in uncompressed zlib blocks and then in checksummed chunks; a
 * TIFF puts its pixels before the directory that points at them. The JPEG builder codes two flat
 * blocks through a bit packer and places the result after the tables that decode it. Nothing is
 * shared between calls.
 */
#include "tests/image/support/Fixtures.hpp"

#include <array>
#include <cstdlib>

namespace sorv::test {

void AppendLE16(Bytes& out, uint32 value)
{
    // The casts keep the low 8 bits of each step, so anything above bit 15 of the value is
    // dropped.
    out.push_back(static_cast<uint8>(value));
    out.push_back(static_cast<uint8>(value >> 8));
}

void AppendLE32(Bytes& out, uint32 value)
{
    AppendLE16(out, value & 0xFFFF);
    AppendLE16(out, value >> 16);
}

void AppendBE32(Bytes& out, uint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8>(value >> shift));
    }
}

void AppendText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

namespace {

uint32 CRC32(const uint8* data, std::size_t size)
{
    uint32 crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
        {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have at least four characters. IEND, with no data, gets length 0 and a checksum of its four
// letters.
void AppendChunk(Bytes& out, const char* type, const Bytes& data)
{
    AppendBE32(out, static_cast<uint32>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    AppendBE32(out, CRC32(typed.data(), typed.size()));
}

Bytes StoredZlib(const Bytes& raw)
{
    Bytes out = {0x78, 0x01};
    std::size_t offset = 0;
    // The body runs once even for empty input, since the stream needs a final block; that block
    // then has length 0. A block's length field has 16 bits, hence the limit of 65535.
    do
    {
        const std::size_t n = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + n == raw.size();
        out.push_back(last ? 1 : 0);
        AppendLE16(out, static_cast<uint32>(n));
        // The length is repeated with its bits inverted, as stored blocks require.
        AppendLE16(out, static_cast<uint32>(~n & 0xFFFF));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + n);
        offset += n;
    } while (offset < raw.size());
    // The checksum covers the raw bytes, not the block headers. For the single byte 1, a becomes 2
    // and b becomes 2, so the stream ends in 00 02 00 02.
    uint32 a = 1;
    uint32 b = 0;
    for (const uint8 byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    AppendBE32(out, (b << 16) | a);
    return out;
}

} // namespace

Bytes MakePNG(const PNGLayout& layout)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBE32(header, layout.width);
    AppendBE32(header, layout.height);
    // The three zeros are the compression method, the filter method and no interlacing.
    header.insert(header.end(), {layout.bitDepth, layout.colorType, 0, 0, 0});
    AppendChunk(out, "IHDR", header);
    if (!layout.palette.empty())
    {
        AppendChunk(out, "PLTE", layout.palette);
    }
    if (!layout.transparency.empty())
    {
        AppendChunk(out, "tRNS", layout.transparency);
    }
    // The row length comes from the data, so rows.size() should be a multiple of the height; a
    // remainder would be left out.
    const std::size_t rowBytes = layout.height ? layout.rows.size() / layout.height : 0;
    Bytes filtered;
    for (uint32 y = 0; y < layout.height; ++y)
    {
        // Each PNG row starts with its filter type; 0 means that the bytes are stored unchanged.
        filtered.push_back(0);
        filtered.insert(filtered.end(), layout.rows.begin() + y * rowBytes, layout.rows.begin() + (y + 1) * rowBytes);
    }
    AppendChunk(out, "IDAT", StoredZlib(filtered));
    AppendChunk(out, "IEND", {});
    return out;
}

Bytes MakeTIFF(const TIFFLayout& layout)
{
    struct Entry
    {
        uint16 tag;
        std::vector<uint32> values;
        bool isLong;
    };
    // Configuration 2 stores each sample in a plane of its own; otherwise the samples are
    // interleaved in one plane. The planes must be of equal size, as the data is divided evenly
    // among them.
    const uint32 planes = layout.planarConfig == 2 ? layout.samplesPerPixel : 1;
    const uint32 planeBytes = static_cast<uint32>(layout.data.size() / planes);
    const uint32 rowsPerStrip = layout.rowsPerStrip ? layout.rowsPerStrip : layout.height;
    const uint32 rowBytes = layout.height ? planeBytes / layout.height : 0;
    const uint32 dataOffset = 8;
    std::vector<uint32> offsets;
    std::vector<uint32> counts;
    for (uint32 p = 0; p < planes; ++p)
    {
        for (uint32 top = 0; top < std::max(layout.height, 1u); top += rowsPerStrip)
        {
            offsets.push_back(dataOffset + p * planeBytes + top * rowBytes);
            // The last strip holds the rows that are left: 5 rows in strips of 2 give counts for
            // 2, 2 and 1 rows.
            counts.push_back(layout.height ? std::min(rowsPerStrip, layout.height - top) * rowBytes : planeBytes);
        }
    }
    // TIFF wants entries in ascending tag order. Tag 284 is above the rest, so appending it
    // afterwards keeps that order.
    std::vector<Entry> entries = {
        {256, {layout.width}, true},
        {257, {layout.height}, true},
        {258, std::vector<uint32>(layout.samplesPerPixel, layout.bitsPerSample), false},
        {259, {1}, false},
        {262, {layout.photometric}, false},
        {273, offsets, true},
        {277, {layout.samplesPerPixel}, false},
        {278, {rowsPerStrip}, true},
        {279, counts, true},
    };
    if (layout.planarConfig != 0)
    {
        entries.push_back({284, {layout.planarConfig}, false});
    }

    Bytes out = {'I', 'I', 42, 0};
    // The directory must start at an even offset. Five data bytes give 8 + 5 + 1 = 14, and the
    // zero byte pushed below fills the gap.
    const uint32 ifdOffset = static_cast<uint32>(dataOffset + layout.data.size() + (layout.data.size() & 1));
    AppendLE32(out, ifdOffset);
    out.insert(out.end(), layout.data.begin(), layout.data.end());
    if (layout.data.size() & 1)
    {
        out.push_back(0);
    }
    // Values that do not fit in an entry's four bytes follow the directory.
    uint32 extraOffset = ifdOffset + 2 + 12 * static_cast<uint32>(entries.size()) + 4;
    Bytes extra;
    AppendLE16(out, static_cast<uint32>(entries.size()));
    for (const Entry& entry : entries)
    {
        const uint32 size = entry.isLong ? 4 : 2;
        AppendLE16(out, entry.tag);
        AppendLE16(out, entry.isLong ? 4 : 3);
        AppendLE32(out, static_cast<uint32>(entry.values.size()));
        Bytes packed;
        for (const uint32 value : entry.values)
        {
            entry.isLong ? AppendLE32(packed, value) : AppendLE16(packed, value);
        }
        // Two 16-bit values fit in the entry itself; three take 6 bytes and go to extra.
        if (packed.size() <= 4)
        {
            packed.resize(4, 0);
            out.insert(out.end(), packed.begin(), packed.end());
        }
        else
        {
            // The offset is taken before the values are appended, while extra.size() is still
            // where they will start.
            AppendLE32(out, extraOffset + static_cast<uint32>(extra.size()));
            extra.insert(extra.end(), packed.begin(), packed.end());
        }
        (void)size;
    }
    // Zero says that no further directory follows. These four bytes are the + 4 in extraOffset.
    AppendLE32(out, 0);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

namespace {

// Packs codes into bytes, most significant bit first. finish() must come last, because a partly
// filled byte is not in m_out until then.
class BitWriter
{
public:
    void put(uint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            m_byte = static_cast<uint8>((m_byte << 1) | ((bits >> i) & 1));
            if (++m_filled == 8)
            {
                flushByte();
            }
        }
    }
    // Pads with one bits, as the format asks.
    Bytes finish()
    {
        // flushByte() resets m_filled, which ends the loop; output that is already on a byte
        // boundary gets no padding.
        while (m_filled != 0)
        {
            put(1, 1);
        }
        return m_out;
    }

private:
    void flushByte()
    {
        m_out.push_back(m_byte);
        // In JPEG scan data 0xFF would start a marker, so a zero byte follows it. Padded last
        // bytes pass through here too.
        if (m_byte == 0xFF)
        {
            m_out.push_back(0);
        }
        m_byte = 0;
        m_filled = 0;
    }
    Bytes m_out;
    uint8 m_byte = 0;
    int m_filled = 0;
};

// The number of bits in the magnitude: 0 gives 0, 1 gives 1, -5 gives 3 and 1024 gives 11.
int Category(int value)
{
    int magnitude = std::abs(value);
    int category = 0;
    while (magnitude > 0)
    {
        magnitude >>= 1;
        ++category;
    }
    return category;
}

void AppendSegment(Bytes& out, uint8 marker, const Bytes& body)
{
    out.push_back(0xFF);
    out.push_back(marker);
    // The length counts its own two bytes but not the marker.
    out.push_back(static_cast<uint8>((body.size() + 2) >> 8));
    out.push_back(static_cast<uint8>(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
}

} // namespace

Bytes MakeGreyJPEG(uint8 left, uint8 right)
{
    // The DC coefficient of a flat block is 8 x (value - 128).
    const int dc[2] = {8 * (left - 128), 8 * (right - 128)};
    // Each DC value is coded as the difference from the block before. The largest possible is 8 *
    // 255 = 2040, category 11, which the table below still covers.
    const int differences[2] = {dc[0], dc[1] - dc[0]};

    // DC table: every category 0..11 gets a code of length 4, in order.
    Bytes dcTable = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8 category = 0; category < 12; ++category)
    {
        dcTable.push_back(category);
    }
    // AC table: only end-of-block, code "0".
    const Bytes acTable = {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};

    BitWriter bits;
    for (const int difference : differences)
    {
        const int category = Category(difference);
        // Codes of one length are numbered from 0 in table order, so the four-bit code of a
        // category is the category itself.
        bits.put(static_cast<uint32>(category), 4);
        if (category > 0)
        {
            // Negative differences are shifted up so that their top bit is 0: -5 has category 3
            // and is written as -5 + 7 = 2, bits 010.
            const int magnitude = difference >= 0 ? difference : difference + (1 << category) - 1;
            bits.put(static_cast<uint32>(magnitude), category);
        }
        // End of block straight after the DC value leaves the other 63 coefficients zero, which
        // makes the block flat.
        bits.put(0, 1);
    }

    Bytes out = {0xFF, 0xD8};
    Bytes quantisation = {0x00};
    // Quantisation steps of 1 leave the DC values unscaled.
    quantisation.resize(65, 1);
    AppendSegment(out, 0xDB, quantisation);
    // 8 bits per sample, 8 high, 16 wide and one component: two 8 x 8 blocks side by side,
    // matching the two differences.
    AppendSegment(out, 0xC0, {8, 0, 8, 0, 16, 1, 1, 0x11, 0});
    AppendSegment(out, 0xC4, dcTable);
    AppendSegment(out, 0xC4, acTable);
    AppendSegment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
    const Bytes scan = bits.finish();
    out.insert(out.end(), scan.begin(), scan.end());
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

} // namespace sorv::test
