/*
 * Encodes RGBA frames as a GIF stream. begin writes the file header, each writeFrame chooses a
 * palette, maps the pixels to it and writes one compressed image, and end writes the trailer and
 * drops the buffers. m_previous keeps four bytes a pixel, the colour last encoded and then its
 * palette index, while m_shown marks the pixels that have a colour to compare with. A difference
 * frame gives index 0, the transparent one, to pixels that match both, so the earlier picture
 * shows through.
 */
#include "engine/image/GIFFrameEncoder.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace sorv {

namespace {

// Sides are stored in 16 bits.
constexpr uint32 MaxGIFSide = 65535;

// Low byte first: 300 becomes 0x2C, 0x01.
void AppendGIFWord(std::vector<uint8>& out, uint32 value)
{
    out.push_back(static_cast<uint8>(value & 0xFF));
    out.push_back(static_cast<uint8>((value >> 8) & 0xFF));
}

// Byte by byte: GCC 12 warns of bounds that cannot be passed in a vector
// insert of a short list.
void AppendGIFBytes(std::vector<uint8>& out, std::initializer_list<uint8> bytes)
{
    for (const uint8 byte : bytes)
    {
        out.push_back(byte);
    }
}

void AppendGIFText(std::vector<uint8>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

void SetEncodedPixel(uint8* pixel, uint8 red, uint8 green, uint8 blue, uint8 index)
{
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
    pixel[3] = index;
}

void AppendFrameHeader(std::vector<uint8>& out, const gif::GIFPalette& palette, uint32 width, uint32 height,
                       uint32 delay, int32 frameMode)
{
    // Graphics control: an independent frame is cleared after it is shown,
    // a difference frame stays beneath the next; index 0 is transparent.
    AppendGIFBytes(out, {0x21, 0xF9, 0x04});
    // Disposal sits from bit 2 up and bit 0 says that a transparent index follows: 2 * 4 + 1 =
    // 0x09 clears the frame, 1 * 4 + 1 = 0x05 keeps it.
    out.push_back(frameMode == GIFFrameEncoder::IndependentFrame ? 0x09 : 0x05);
    // Limited, not cut to 16 bits, so a very long delay cannot turn into a short one.
    AppendGIFWord(out, std::min<uint32>(delay, 0xFFFF));
    out.push_back(0);
    out.push_back(0);

    out.push_back(0x2C);
    AppendGIFWord(out, 0);
    AppendGIFWord(out, 0);
    AppendGIFWord(out, width);
    AppendGIFWord(out, height);
    // 0x80 announces a local colour table, and the low bits hold its depth less one: depth 8 gives
    // 0x87 and 256 entries.
    out.push_back(static_cast<uint8>(0x80 + palette.depth - 1));
    const int32 entries = 1 << palette.depth;
    // Entry 0 is the transparent one, so its colour is never seen; palette colours start at entry
    // 1.
    AppendGIFBytes(out, {0, 0, 0});
    for (int32 entry = 1; entry < entries; ++entry)
    {
        AppendGIFBytes(out, {palette.red[entry], palette.green[entry], palette.blue[entry]});
    }
}

} // namespace

// A failure sticks: once a write falls short, each later call also gives false until begin clears
// the flag.
bool GIFFrameEncoder::put(const std::vector<uint8>& bytes)
{
    if (m_writer->write(bytes.data(), bytes.size()) != bytes.size())
    {
        m_failed = true;
    }
    return !m_failed;
}

bool GIFFrameEncoder::begin(IWriter& writer, uint32 width, uint32 height, bool loop)
{
    // A refused size returns before any member is touched.
    if (width < 1 || height < 1 || width > MaxGIFSide || height > MaxGIFSide)
    {
        return false;
    }
    m_writer = &writer;
    m_width = width;
    m_height = height;
    m_firstFrame = true;
    m_failed = false;
    const std::size_t count = std::size_t{width} * height;
    m_previous.assign(count * 4, 0);
    // All zero, so no pixel can count as unchanged before it has been drawn.
    m_shown.assign(count, 0);
    m_dictionary = std::make_unique<gif::LZWDictionary>();

    m_bytes.clear();
    AppendGIFText(m_bytes, "GIF89a");
    AppendGIFWord(m_bytes, width);
    AppendGIFWord(m_bytes, height);
    // A global table of two black entries, which no frame uses.
    AppendGIFBytes(m_bytes, {0xF0, 0, 0, 0, 0, 0, 0, 0, 0});
    if (loop)
    {
        AppendGIFBytes(m_bytes, {0x21, 0xFF, 11});
        AppendGIFText(m_bytes, "NETSCAPE2.0");
        // A loop count of 0 repeats without end.
        AppendGIFBytes(m_bytes, {3, 1, 0, 0, 0});
    }
    return put(m_bytes);
}

// Takes int32 because diffused colours may exceed 255; cut to a byte, 256 would match a stored 0.
// Outside difference frames nothing is unchanged.
bool GIFFrameEncoder::unchanged(std::size_t i, int32 red, int32 green, int32 blue) const
{
    const uint8* stored = &m_previous[i * 4];
    return m_difference && m_shown[i] != 0 && red == stored[0] && green == stored[1] && blue == stored[2];
}

// Packs the pixels the palette is built from at the front of m_palettePixels and returns their
// number, which is 0 when a difference frame changes nothing. The copy keeps the caller's pixels
// out of BuildPalette's hands.
std::size_t GIFFrameEncoder::collectPalettePixels(const uint8* pixels, std::size_t count, bool dither)
{
    m_palettePixels.resize(count * 4);
    if (dither || !m_difference)
    {
        std::memcpy(m_palettePixels.data(), pixels, count * 4);
        return count;
    }
    // Without dithering a difference frame's palette is spent on what changed.
    std::size_t collected = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint8* pixel = pixels + i * 4;
        if (!unchanged(i, pixel[0], pixel[1], pixel[2]))
        {
            std::memcpy(&m_palettePixels[collected++ * 4], pixel, 4);
        }
    }
    return collected;
}

void GIFFrameEncoder::mapNearest(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette)
{
    gif::NearestEntryCache nearest(palette);
    if (!m_difference)
    {
        mapNearestAlone(pixels, count, palette, nearest);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const uint8* source = pixels + i * 4;
        uint8* target = &m_previous[i * 4];
        if (unchanged(i, source[0], source[1], source[2]))
        {
            // Only the index is cleared; the stored colour stays for the next frame to be compared
            // with.
            target[3] = 0;
        }
        else if (source[3] == 255)
        {
            const int32 best = nearest.find(source[0], source[1], source[2]);
            SetEncodedPixel(target, palette.red[best], palette.green[best], palette.blue[best],
                            static_cast<uint8>(best));
            m_shown[i] = 1;
        }
        else
        {
            SetEncodedPixel(target, 0, 0, 0, 0);
            m_shown[i] = 0;
        }
    }
}

void GIFFrameEncoder::mapNearestAlone(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette,
                                      gif::NearestEntryCache& nearest)
{
    // Screens repeat a pixel along most of a row: a pixel equal to the one
    // before takes its mapping whole.
    uint32 lastSource = 0;
    uint32 lastTarget = 0;
    uint8 lastShown = 0;
    uint8* target = m_previous.data();
    uint8* shown = m_shown.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        uint32 source = 0;
        std::memcpy(&source, pixels + i * 4, 4);
        if (i == 0 || source != lastSource)
        {
            const uint8* channels = pixels + i * 4;
            uint8 mapped[4] = {0, 0, 0, 0};
            lastShown = 0;
            // Only full alpha is drawn: 254 gives index 0 just as 0 does.
            if (channels[3] == 255)
            {
                const int32 best = nearest.find(channels[0], channels[1], channels[2]);
                SetEncodedPixel(mapped, palette.red[best], palette.green[best], palette.blue[best],
                                static_cast<uint8>(best));
                lastShown = 1;
            }
            std::memcpy(&lastTarget, mapped, 4);
            lastSource = source;
        }
        std::memcpy(target + i * 4, &lastTarget, 4);
        shown[i] = lastShown;
    }
}

// Maps the pixels in order and spreads the colour error of each over later ones. An entry of
// m_working is a channel times 256 until its pixel is reached, then a plain byte value. Errors go
// forward only, so a finished pixel is not changed again.
void GIFFrameEncoder::diffuseError(const uint8* pixels, std::size_t count, const gif::GIFPalette& palette)
{
    // Working values are the channels times 256.
    m_working.resize(count * 4);
    for (std::size_t i = 0; i < count * 4; ++i)
    {
        m_working[i] = int32{pixels[i]} * 256;
    }
    gif::NearestEntryCache nearest(palette);
    // Right, below left, below and below right, with weights in sixteenths that add up to 16.
    const std::size_t neighbours[4] = {1, m_width - 1, m_width, m_width + 1};
    const int32 weights[4] = {7, 3, 5, 1};
    for (std::size_t i = 0; i < count; ++i)
    {
        int32* value = &m_working[i * 4];
        // Rounds to the nearest channel value, halves going down: 200 * 256 + 128 gives 200, and
        // one more gives 201.
        const int32 wanted[3] = {(value[0] + 127) / 256, (value[1] + 127) / 256, (value[2] + 127) / 256};
        if (unchanged(i, wanted[0], wanted[1], wanted[2]))
        {
            // The viewer keeps its old pixel here, and the error that had reached this one is
            // dropped.
            value[0] = m_previous[i * 4];
            value[1] = m_previous[i * 4 + 1];
            value[2] = m_previous[i * 4 + 2];
            value[3] = 0;
            continue;
        }
        if (pixels[i * 4 + 3] != 255)
        {
            std::fill(value, value + 4, 0);
            m_shown[i] = 0;
            continue;
        }
        const int32 best = nearest.find(wanted[0], wanted[1], wanted[2]);
        // If 100 is wanted and the palette has 96, the error is 4 * 256 = 1024, shared out as 448,
        // 192, 320 and 64.
        const int32 error[3] = {value[0] - 256 * palette.red[best], value[1] - 256 * palette.green[best],
                                value[2] - 256 * palette.blue[best]};
        value[0] = palette.red[best];
        value[1] = palette.green[best];
        value[2] = palette.blue[best];
        value[3] = best;
        m_shown[i] = 1;
        // Floyd-Steinberg over the flattened rows; no share may take a
        // neighbour below zero.
        for (int32 n = 0; n < 4; ++n)
        {
            // One pixel wide, "below and to the left" is the pixel itself.
            if (neighbours[n] == 0 || i + neighbours[n] >= count)
            {
                continue;
            }
            int32* target = &m_working[(i + neighbours[n]) * 4];
            for (int32 c = 0; c < 3; ++c)
            {
                // A target of 100 and a share of -300 add only -100, leaving 0.
                target[c] += std::max(-target[c], error[c] * weights[n] / 16);
            }
        }
    }
    for (std::size_t i = 0; i < count * 4; ++i)
    {
        m_previous[i] = static_cast<uint8>(m_working[i] & 0xFF);
    }
}

bool GIFFrameEncoder::writeFrame(const uint8* pixels, uint32 width, uint32 height, uint32 delay, int32 frameMode,
                                 int32 depth, bool dither)
{
    // The size must be the one given to begin, since the buffers and the row offsets were made for
    // it.
    if (m_writer == nullptr || pixels == nullptr || width != m_width || height != m_height || depth < 2 ||
        depth > gif::MaxDepth)
    {
        return false;
    }
    // Set before the palette is collected, because unchanged() reads it. The first frame has
    // nothing beneath it and is encoded whole in either mode.
    m_difference = !m_firstFrame && frameMode != IndependentFrame;
    m_firstFrame = false;
    const std::size_t count = std::size_t{width} * height;
    const std::size_t paletteCount = collectPalettePixels(pixels, count, dither);
    const gif::GIFPalette palette = gif::BuildPalette(m_palettePixels.data(), paletteCount, depth, dither);
    if (dither)
    {
        diffuseError(pixels, count, palette);
    }
    else
    {
        mapNearest(pixels, count, palette);
    }
    if (frameMode == IndependentFrame)
    {
        // Disposed after it is shown: the next frame starts from nothing.
        std::fill(m_shown.begin(), m_shown.end(), uint8{0});
    }

    m_bytes.clear();
    AppendFrameHeader(m_bytes, palette, width, height, delay, frameMode);
    gif::AppendLZWData(m_previous.data(), count, depth, *m_dictionary, m_bytes);
    return put(m_bytes);
}

bool GIFFrameEncoder::end()
{
    if (m_writer == nullptr)
    {
        return false;
    }
    // The trailer is attempted even after a failed write; the result is still false then, as the
    // failure sticks.
    m_bytes.assign(1, 0x3B);
    const bool written = put(m_bytes);
    // From here writeFrame and end give false until the next begin.
    m_writer = nullptr;
    m_previous = {};
    m_shown = {};
    m_palettePixels = {};
    m_working = {};
    m_bytes = {};
    m_dictionary.reset();
    return written;
}

} // namespace sorv
