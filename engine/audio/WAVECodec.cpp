/*
 * Decoding walks the RIFF chunks forward only, so the fmt chunk must come before data; its layout
 * then decides how many frames the data holds and how they are read. Stereo 16-bit samples go
 * straight between the stream and the Wave, while other layouts pass through a buffer of at most
 * ChunkFrames frames. Encoding writes a fixed 44-byte header and then stereo frames in the format
 * asked for.
 */
#include "engine/audio/WAVECodec.hpp"

#include "engine/audio/WAVESamples.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace sorv {

namespace {

// What a program writing to a pipe leaves for the sizes it cannot know.
constexpr uint32 StreamedSize = 0xFFFFFFFF;

constexpr uint32 MessageNotRIFF = 62;
constexpr uint32 MessageNoFmt = 63;
constexpr uint32 MessageNoData = 64;
constexpr uint32 MessageUnsupported = 65;
constexpr uint32 MessageLayout = 66;

constexpr uint16 TagPCM = 1;
constexpr uint16 TagFloat = 3;
constexpr uint16 TagExtensible = 0xFFFE;
constexpr std::size_t ChunkFrames = 16384;

// Built byte by byte, so p needs no alignment and the host's byte order does not matter.
uint16 U16(const uint8* p)
{
    return static_cast<uint16>(p[0] | p[1] << 8);
}

uint32 U32(const uint8* p)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return static_cast<uint32>(p[0]) | static_cast<uint32>(p[1]) << 8 | static_cast<uint32>(p[2]) << 16 |
           static_cast<uint32>(p[3]) << 24;
}

// Drops everything above the low 16 bits, which PutU32 relies on when it passes its whole value
// for the lower half.
void PutU16(uint8* p, uint32 v)
{
    p[0] = static_cast<uint8>(v);
    p[1] = static_cast<uint8>(v >> 8);
}

void PutU32(uint8* p, uint32 v)
{
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// Moves past chunks until one with the id; its data then starts at the
// position. Odd-sized chunks carry a pad byte.
bool FindChunk(IReader& reader, const char* id, uint32& size)
{
    for (;;)
    {
        uint8 header[8];
        if (reader.read(header, 8) < 8)
        {
            return false;
        }
        size = U32(header + 4);
        if (std::memcmp(header, id, 4) == 0)
        {
            return true;
        }
        // The sum is 64-bit because a size near 4 GiB would wrap in 32 bits and send the walk
        // backwards. A chunk of 5 bytes is skipped as 6.
        const int64 next = reader.getPos() + static_cast<int64>(size) + (size & 1);
        if (next > reader.size() || !reader.setPos(next))
        {
            return false;
        }
    }
}

struct Layout
{
    uint16 tag = 0;
    uint16 channels = 0;
    uint32 rate = 0;
    uint16 bits = 0;

    // Judges the resolved tag, so an extensible file passes when its sub-format is PCM or float.
    bool supported() const
    {
        if (channels < 1 || channels > 2)
        {
            return false;
        }
        if (tag == TagPCM)
        {
            return bits == 8 || bits == 16 || bits == 24;
        }
        return tag == TagFloat && bits == 32;
    }
    // DecodeWAVE divides by this, so supported() must have passed first: no channels or fewer than
    // 8 bits would give 0. Stereo 24-bit gives 2 * 3 = 6.
    uint32 blockBytes() const { return channels * (bits / 8u); }
};

// The sample format of an extensible fmt chunk is the first word of its
// sub-format GUID, at offset 24 of the chunk data.
bool ReadLayout(IReader& reader, uint32 chunkSize, uint16& fileTag, Layout& layout)
{
    if (chunkSize < 16)
    {
        return false;
    }
    uint8 fmt[26] = {};
    // 26 bytes reach just past the sub-format word at offset 24; a shorter chunk gives only the 16
    // bytes common to all formats.
    const int64 wanted = chunkSize >= 26 ? 26 : 16;
    if (reader.read(fmt, wanted) < wanted)
    {
        return false;
    }
    fileTag = U16(fmt);
    layout.tag = fileTag;
    layout.channels = U16(fmt + 2);
    layout.rate = U32(fmt + 4);
    layout.bits = U16(fmt + 14);
    // An extensible chunk shorter than 40 bytes keeps its extensible tag, which supported() then
    // refuses.
    if (fileTag == TagExtensible && chunkSize >= 40)
    {
        layout.tag = U16(fmt + 24);
    }
    // Skips what was not read, plus the pad byte: 14 bytes for a chunk of 40, 2 for one of 18. A
    // target past the end is cut to the file's size, so the failure shows up as a missing data
    // chunk.
    const int64 next = reader.getPos() + (chunkSize - wanted) + (chunkSize & 1);
    return reader.setPos(std::min(next, reader.size()));
}

void ConvertFrames(const uint8* bytes, std::size_t frames, const Layout& layout, WaveSample* out)
{
    const uint32 bytesPerValue = layout.bits / 8u;
    for (std::size_t i = 0; i < frames; ++i)
    {
        int16 values[2];
        for (uint32 c = 0; c < layout.channels; ++c)
        {
            // Values are interleaved by channel: in stereo 24-bit, the right value of frame 2
            // starts at (2 * 2 + 1) * 3 = 15.
            const uint8* p = bytes + (i * layout.channels + c) * bytesPerValue;
            switch (layout.bits)
            {
            case 8:
                values[c] = wave_samples::FromUnsigned8(*p);
                break;
            case 16:
                values[c] = static_cast<int16>(U16(p));
                break;
            case 24:
                values[c] = wave_samples::FromSigned24(p);
                break;
            // Only 32-bit float is left here, since supported() lets no other depth through.
            default:
            {
                float f;
                std::memcpy(&f, p, 4);
                values[c] = wave_samples::FromFloat(f);
                break;
            }
            }
        }
        // A mono value goes to both sides; values[1] is never set in that case and must not be
        // read.
        out[i] = {values[0], layout.channels == 2 ? values[1] : values[0]};
    }
}

bool ReadFrames(IReader& reader, const Layout& layout, Wave& wave)
{
    const std::size_t frames = wave.samples.size();
    // These bytes already have the form of WaveSample on a little-endian host, left then right, so
    // they need no conversion.
    if (layout.channels == 2 && layout.bits == 16)
    {
        const int64 bytes = static_cast<int64>(frames) * 4;
        return reader.read(wave.samples.data(), bytes) == bytes;
    }
    const std::size_t block = layout.blockBytes();
    Array<uint8> buffer;
    try
    {
        buffer.resize(std::min(frames, ChunkFrames) * block);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (std::size_t done = 0; done < frames;)
    {
        const std::size_t count = std::min(ChunkFrames, frames - done);
        const int64 bytes = static_cast<int64>(count * block);
        // A short read fails the whole decode. The frame count was already cut to what the reader
        // holds, so this is not the ordinary truncated file.
        if (reader.read(buffer.data(), bytes) != bytes)
        {
            return false;
        }
        ConvertFrames(buffer.data(), count, layout, wave.samples.data() + done);
        done += count;
    }
    return true;
}

} // namespace

Wave DecodeWAVE(IReader& reader, SoundDamage* damage)
{
    uint8 riff[12];
    if (reader.read(riff, 12) < 12)
    {
        return {};
    }
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    {
        Logger::WriteMessage(LogLevel::Fail, MessageNotRIFF);
        return {};
    }
    uint32 chunkSize = 0;
    if (!FindChunk(reader, "fmt ", chunkSize))
    {
        Logger::WriteMessage(LogLevel::Fail, MessageNoFmt);
        return {};
    }
    uint16 fileTag = 0;
    Layout layout;
    if (!ReadLayout(reader, chunkSize, fileTag, layout))
    {
        return {};
    }
    uint32 dataSize = 0;
    if (!FindChunk(reader, "data", dataSize))
    {
        Logger::WriteMessage(LogLevel::Fail, MessageNoData);
        return {};
    }
    // Checked only once the data chunk is found, so a file lacking both is reported as having no
    // data.
    if (!layout.supported())
    {
        Logger::WriteMessage(LogLevel::Fail, MessageUnsupported);
        Logger::WriteMessage(LogLevel::Fail, MessageLayout, fileTag, layout.channels, layout.bits);
        return {};
    }
    // A data size beyond the file is cut to the whole frames the file holds,
    // so no forged size decides an allocation.
    const int64 rest = std::max<int64>(0, reader.size() - reader.getPos());
    const bool streamed = dataSize == 0 || dataSize == StreamedSize;
    // The cap on a streamed size keeps the frame count within 32 bits even for one-byte frames in
    // a huge file.
    const int64 available = streamed ? std::min<int64>(rest, StreamedSize) : std::min<int64>(dataSize, rest);
    // The division drops a partial last frame. With 1000 bytes declared, 403 left and 4-byte
    // frames, 100 frames are kept and the damage note says 100 of 250.
    const uint32 frames = static_cast<uint32>(available / layout.blockBytes());
    Wave wave(frames, layout.rate);
    // The Wave constructor turns a failed allocation into an empty Wave, so a differing size is
    // the sign of it.
    if (wave.samples.size() != frames || !ReadFrames(reader, layout, wave))
    {
        return {};
    }
    if (!streamed && dataSize > rest)
    {
        NoteSoundDamage(damage, u"the data ends early", frames, dataSize / layout.blockBytes(), wave.samplingRate);
    }
    return wave;
}

bool EncodeWAVE(const Wave& wave, IWriter& writer, WAVEFormat format)
{
    if (wave.isEmpty() || !writer.isOpened())
    {
        return false;
    }
    // Bytes per channel value; the header fields and the buffer size all follow from it.
    const uint32 b = format == WAVEFormat::Unsigned8 ? 1 : format == WAVEFormat::Signed16 ? 2 : 4;
    const uint64 dataSize = static_cast<uint64>(wave.samples.size()) * 2 * b;
    // The RIFF size counts everything after its own first 8 bytes: the other 36 header bytes and
    // the data. That sum, not the data alone, has to fit in 32 bits.
    if (dataSize + 36 > std::numeric_limits<uint32>::max())
    {
        return false;
    }
    uint8 header[44];
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, static_cast<uint32>(dataSize + 36));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, format == WAVEFormat::Float32 ? TagFloat : TagPCM);
    PutU16(header + 22, 2);
    PutU32(header + 24, wave.samplingRate);
    PutU32(header + 28, wave.samplingRate * b * 2);
    PutU16(header + 32, b * 2);
    PutU16(header + 34, 8 * b);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, static_cast<uint32>(dataSize));
    // The && chain stops at the first short write, and written then keeps the sample writes below
    // from running.
    bool written = writer.write(header, 12) == 12 && writer.write(header + 12, 8) == 8 &&
                   writer.write(header + 20, 16) == 16 && writer.write(header + 36, 8) == 8;
    if (format == WAVEFormat::Signed16)
    {
        written = written && writer.write(wave.samples.data(), dataSize) == dataSize;
    }
    else
    {
        Array<uint8> buffer(std::min(wave.samples.size(), ChunkFrames) * 2 * b);
        for (std::size_t done = 0; written && done < wave.samples.size();)
        {
            const std::size_t count = std::min(ChunkFrames, wave.samples.size() - done);
            uint8* out = buffer.data();
            for (std::size_t i = 0; i < count; ++i)
            {
                const WaveSample frame = wave.samples[done + i];
                for (const int16 x : {frame.left, frame.right})
                {
                    if (format == WAVEFormat::Unsigned8)
                    {
                        *out++ = wave_samples::ToUnsigned8(x);
                    }
                    else
                    {
                        const float f = wave_samples::ToFloat(x);
                        std::memcpy(out, &f, 4);
                        out += 4;
                    }
                }
            }
            const std::size_t bytes = count * 2 * b;
            written = writer.write(buffer.data(), bytes) == bytes;
            done += count;
        }
    }
    // flush() stands first so that it runs even when a write has failed.
    return writer.flush() && written;
}

} // namespace sorv
