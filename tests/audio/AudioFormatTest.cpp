/*
 * Checks how an audio format is chosen: from the first bytes of the content, with the file name as
 * a fallback, and from the extension alone. Byte strings are built by Text, padded by Head and
 * passed on as an in-memory reader. The tables pair each input with the format expected, and short
 * inputs are tested apart because length matters as much as the signature.
 */
#include "engine/audio/AudioFormat.hpp"
#include "engine/core/ByteArray.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorv {
namespace {

// Pads with zeros up to size but never cuts, as the larger of the two lengths wins. "RIFF" becomes
// 4 letters and 44 zeros by default, or 4 and 11 with a size of 15.
ByteArray Head(std::vector<uint8> bytes, std::size_t size = 48)
{
    bytes.resize(std::max(size, bytes.size()), 0);
    return ByteArray(bytes.data(), static_cast<int64>(bytes.size()));
}

// The length comes from the array, not from a search for the end, so zeros inside the literal
// survive and N - 1 drops just the closing one. "\0\0\0 ftypM4A " gives 12 bytes.
template <std::size_t N> std::vector<uint8> Text(const char (&text)[N])
{
    return {text, text + N - 1};
}

TEST(AudioFormat, ContentDecidesInOrder)
{
    struct Case
    {
        std::vector<uint8> bytes;
        const char16_t* name;
        AudioFormat format;
    };
    std::vector<uint8> oggOpus = Text("OggS");
    // Fills up with zeros after "OggS", so that "OpusHead" starts at byte 28. Without that second
    // mark the same start counts as Vorbis.
    oggOpus.resize(28);
    const std::vector<uint8> opusHead = Text("OpusHead");
    oggOpus.insert(oggOpus.end(), opusHead.begin(), opusHead.end());
    const std::vector<uint8> asf{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    // The first two rows carry a misleading name to show that content wins. In the last three the
    // content is unknown and the name decides, in either letter case, though .wav does not make it
    // WAVE here.
    const Case cases[] = {
        {Text("RIFF"), u"a.mp3", AudioFormat::WAVE},
        {Text("OggS"), u"a.wav", AudioFormat::OggVorbis},
        {oggOpus, u"", AudioFormat::Opus},
        {{0xFF, 0xFB}, u"", AudioFormat::MP3},
        {{0xFF, 0xFA}, u"", AudioFormat::MP3},
        {{0xFF, 0xF3}, u"", AudioFormat::MP3},
        {{0xFF, 0xF2}, u"", AudioFormat::MP3},
        {{0xFF, 0xE3}, u"", AudioFormat::MP3},
        {{0xFF, 0xF1}, u"", AudioFormat::Unspecified},
        {Text("ID3"), u"", AudioFormat::MP3},
        {Text("\0\0\0 ftypM4A "), u"", AudioFormat::AAC},
        {Text("\0\0\0 ftypisom"), u"", AudioFormat::AAC},
        {Text("\0\0\0 ftypmp42"), u"", AudioFormat::AAC},
        {Text("\0\0\0 ftypqt  "), u"", AudioFormat::Unspecified},
        {asf, u"", AudioFormat::WMA},
        {Text("unknown"), u"song.MP3", AudioFormat::MP3},
        {Text("unknown"), u"song.m4a", AudioFormat::AAC},
        {Text("unknown"), u"song.wav", AudioFormat::Unspecified},
    };
    for (const Case& c : cases)
    {
        const ByteArray reader = Head(c.bytes);
        EXPECT_EQ(AudioFormatFromContent(reader, c.name), c.format) << std::string(c.bytes.begin(), c.bytes.end());
        // The check must leave the reader at its start, so that a decoder can then read the whole
        // file.
        EXPECT_EQ(reader.getPos(), 0);
    }
}

TEST(AudioFormat, ShortInputIsUnspecified)
{
    EXPECT_EQ(AudioFormatFromContent(Head(Text("RIFF"), 15), u""), AudioFormat::Unspecified);
    // One byte less than the padded "OggS" above, which is recognised.
    EXPECT_EQ(AudioFormatFromContent(Head(Text("OggS"), 47), u""), AudioFormat::Unspecified);
    // The name does not help when there is no content at all.
    EXPECT_EQ(AudioFormatFromContent(ByteArray(), u"a.mp3"), AudioFormat::Unspecified);
}

TEST(AudioFormat, Extensions)
{
    struct Case
    {
        const char16_t* path;
        AudioFormat format;
    };
    for (const Case c :
         {Case{u"a.WAV", AudioFormat::WAVE}, Case{u"a.ogg", AudioFormat::OggVorbis}, Case{u"a.opus", AudioFormat::Opus},
          Case{u"a.mp3", AudioFormat::MP3}, Case{u"a.m4a", AudioFormat::AAC}, Case{u"a.wma", AudioFormat::WMA},
          Case{u"a.flac", AudioFormat::Unspecified}, Case{u"/3000", AudioFormat::Unspecified}})
    {
        EXPECT_EQ(AudioFormatFromExtension(c.path), c.format) << String(c.path).narrow();
    }
}

} // namespace
} // namespace sorv
