/*
 * Builds the whole file in one growing byte vector, so that a test can check a player against
 * colours and samples it chose itself. MakeTwoStreamAVI writes the headers from a TwoStreamClip,
 * then a picture and a sound chunk for each entry in frameColours, noting both for the index at
 * the end. RiffBytes::open() leaves a size of zero and close() patches it, so chunks must close
 * innermost first. StoredSample gives the value to expect once the file's bit depth has cut a
 * sample.
 */
#pragma once
// An AVI file of two streams made byte by byte: video of uncompressed 24-bit
// frames ("DIB ", bottom-up rows) or of JPEG images ("MJPG", as cameras
// write them), and stereo PCM of 16 signed or 8 unsigned bits, the sound of
// each frame after that frame in movi, and an idx1 over both.

#include "engine/core/Color.hpp"
#include "engine/image/Image.hpp"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace sorv::test {

enum class ClipPicture
{
    Uncompressed,
    MotionJPEG,
};

// framesPerSecond is a divisor, so it must not be zero, and sample must be set once there is a
// frame with sound to write.
struct TwoStreamClip
{
    int width = 32;
    int height = 24;
    int framesPerSecond = 10;
    // One plain colour for each picture; the number of colours is the clip's length in frames.
    std::vector<Color> frameColours;
    ClipPicture picture = ClipPicture::Uncompressed;
    int soundRate = 44100;
    // 16 (signed) or 8 (unsigned, the top byte of each sample).
    int soundBits = 16;
    // Left and right sample of sound frame i.
    std::function<std::pair<std::int16_t, std::int16_t>(std::size_t)> sample;
};

// A sample as the file stores it, back at 16 bits.
inline std::int16_t StoredSample(const TwoStreamClip& clip, std::int16_t sample)
{
    // The shifts clear the low byte: 0x1234 becomes 0x1200, and -1 becomes -256.
    return clip.soundBits == 8 ? static_cast<std::int16_t>(sample >> 8 << 8) : sample;
}

class RiffBytes
{
public:
    void u16(std::uint32_t v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    void u32(std::uint32_t v)
    {
        bytes.insert(bytes.end(),
                     {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
    }
    void tag(const char* fourcc) { bytes.insert(bytes.end(), fourcc, fourcc + 4); }
    // A chunk's header with its size to patch; returns where the size is.
    std::size_t open(const char* fourcc)
    {
        tag(fourcc);
        u32(0);
        // An offset and not a pointer, since the vector may move its bytes as it grows.
        return bytes.size() - 4;
    }
    void close(std::size_t sizeAt)
    {
        // Counts what follows the size field: avih, with fourteen 32-bit values, gets 56.
        const auto size = static_cast<std::uint32_t>(bytes.size() - sizeAt - 4);
        std::memcpy(bytes.data() + sizeAt, &size, 4);
        if (size % 2 != 0)
        {
            // The pad byte keeps chunks on even offsets. It is left out of this chunk's size but
            // falls within the parent's, which closes later.
            bytes.push_back(0);
        }
    }
    std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> MakeTwoStreamAVI(const TwoStreamClip& clip)
{
    const auto frames = static_cast<std::uint32_t>(clip.frameColours.size());
    // Whole sound frames for each picture: 44100 / 10 gives 4410. A remainder is dropped.
    const auto soundPerFrame = static_cast<std::uint32_t>(clip.soundRate / clip.framesPerSecond);
    // Rows are padded to a multiple of 4 bytes: 32 pixels take 96 as they are, 33 need 99 and get
    // 100.
    const auto stride = static_cast<std::uint32_t>((clip.width * 3 + 3) / 4 * 4);
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(clip.height);
    const bool jpeg = clip.picture == ClipPicture::MotionJPEG;
    const auto soundFrameBytes = static_cast<std::uint32_t>(2 * clip.soundBits / 8);
    RiffBytes r;
    const std::size_t riff = r.open("RIFF");
    r.tag("AVI ");
    const std::size_t hdrl = r.open("LIST");
    r.tag("hdrl");
    const std::size_t avih = r.open("avih");
    r.u32(1000000 / clip.framesPerSecond);
    r.u32(0);
    r.u32(0);
    r.u32(0x10); // has an index
    r.u32(frames);
    r.u32(0);
    r.u32(2);
    r.u32(0);
    r.u32(static_cast<std::uint32_t>(clip.width));
    r.u32(static_cast<std::uint32_t>(clip.height));
    for (int i = 0; i < 4; ++i)
    {
        r.u32(0);
    }
    r.close(avih);
    // Writes one strl list, strh and then strf. With a scale of 1 the rate is in units per second,
    // and length counts the same units: pictures for video, sound frames for audio. format runs
    // between the open and close of strf, so the size covers whatever it writes.
    const auto stream = [&](const char* type, const char* handler, std::uint32_t rate, std::uint32_t length,
                            std::uint32_t sampleSize, const std::function<void()>& format)
    {
        const std::size_t strl = r.open("LIST");
        r.tag("strl");
        const std::size_t strh = r.open("strh");
        r.tag(type);
        r.tag(handler);
        r.u32(0);
        r.u32(0); // priority, language
        r.u32(0);
        r.u32(1); // scale
        r.u32(rate);
        r.u32(0);
        r.u32(length);
        r.u32(0);
        r.u32(0xFFFFFFFF);
        r.u32(sampleSize);
        r.u16(0);
        r.u16(0);
        r.u16(static_cast<std::uint32_t>(clip.width));
        r.u16(static_cast<std::uint32_t>(clip.height));
        r.close(strh);
        const std::size_t strf = r.open("strf");
        format();
        r.close(strf);
        r.close(strl);
    };
    stream("vids", jpeg ? "MJPG" : "DIB ", static_cast<std::uint32_t>(clip.framesPerSecond), frames, 0,
           [&]
           {
               r.u32(40);
               r.u32(static_cast<std::uint32_t>(clip.width));
               r.u32(static_cast<std::uint32_t>(clip.height));
               r.u16(1);
               r.u16(24);
               if (jpeg)
               {
                   r.tag("MJPG");
               }
               else
               {
                   r.u32(0);
               }
               r.u32(imageSize);
               for (int i = 0; i < 4; ++i)
               {
                   r.u32(0);
               }
           });
    stream("auds", "\0\0\0\0", static_cast<std::uint32_t>(clip.soundRate), frames * soundPerFrame, soundFrameBytes,
           [&]
           {
               r.u16(1);
               r.u16(2);
               r.u32(static_cast<std::uint32_t>(clip.soundRate));
               // Bytes per second: 44100 * 4 = 176400 for 16-bit stereo.
               r.u32(static_cast<std::uint32_t>(clip.soundRate) * soundFrameBytes);
               r.u16(soundFrameBytes);
               r.u16(static_cast<std::uint32_t>(clip.soundBits));
               r.u16(0);
           });
    r.close(hdrl);

    struct Entry
    {
        const char* id;
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<Entry> index;
    const std::size_t movi = r.open("LIST");
    // Taken before the tag is written, since index offsets count from the tag itself; the first
    // chunk is thus at 4.
    const std::size_t moviTag = r.bytes.size();
    r.tag("movi");
    // Runs on across pictures, so the sound has no seam: at 4410 a picture, the second one's sound
    // starts at index 4410.
    std::size_t soundFrame = 0;
    for (std::uint32_t k = 0; k < frames; ++k)
    {
        const Color c = clip.frameColours[k];
        const std::size_t pictureAt = r.bytes.size() - moviTag;
        const std::size_t picture = r.open(jpeg ? "00dc" : "00db");
        if (jpeg)
        {
            const Image image(static_cast<uint32>(clip.width), static_cast<uint32>(clip.height), c);
            const ByteArray encoded = image.encodeJPEG(95);
            r.bytes.insert(r.bytes.end(), encoded.data(), encoded.data() + encoded.size());
        }
        else
        {
            for (int y = 0; y < clip.height; ++y)
            {
                for (int x = 0; x < clip.width; ++x)
                {
                    r.bytes.insert(r.bytes.end(), {c.b, c.g, c.r});
                }
                r.bytes.resize(r.bytes.size() + stride - static_cast<std::uint32_t>(clip.width) * 3);
            }
        }
        // The size is measured before close() adds a pad byte, and so matches the one in the chunk
        // header. A JPEG's size is known only once it is encoded.
        index.push_back({jpeg ? "00dc" : "00db", static_cast<std::uint32_t>(pictureAt),
                         static_cast<std::uint32_t>(r.bytes.size() - picture - 4)});
        r.close(picture);
        // Noted before the chunk is opened, because the offset is that of its header.
        index.push_back(
            {"01wb", static_cast<std::uint32_t>(r.bytes.size() - moviTag), soundPerFrame * soundFrameBytes});
        const std::size_t sound = r.open("01wb");
        for (std::uint32_t i = 0; i < soundPerFrame; ++i, ++soundFrame)
        {
            const auto [left, right] = clip.sample(soundFrame);
            for (const std::int16_t level : {left, right})
            {
                if (clip.soundBits == 8)
                {
                    // Eight-bit PCM is unsigned around 128: -32768 gives 0, 0 gives 128 and 32767
                    // gives 255.
                    r.bytes.push_back(static_cast<std::uint8_t>((level >> 8) + 128));
                }
                else
                {
                    r.u16(static_cast<std::uint16_t>(level));
                }
            }
        }
        r.close(sound);
    }
    r.close(movi);
    const std::size_t idx1 = r.open("idx1");
    for (const Entry& e : index)
    {
        r.tag(e.id);
        // Marks each chunk, sound included, as a key frame, where playback can start.
        r.u32(0x10);
        r.u32(e.offset);
        r.u32(e.size);
    }
    r.close(idx1);
    r.close(riff);
    return r.bytes;
}

} // namespace sorv::test
