/*
 * Picks a sound file's format either from its extension alone or from signature bytes peeked
 * through the reader. The content check tries the signatures first and falls back on the name, and
 * the first match returns, so the order of the tests matters. Both ways answer Unspecified when
 * nothing fits.
 */
#include "engine/audio/AudioFormat.hpp"

#include "engine/core/FileSystem.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace sorv {

namespace {

// Has no length check: bytes must hold at least as many bytes as text has characters.
bool StartsWith(const uint8* bytes, const char* text)
{
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

// A layer III frame header: MPEG-1 (FB, FA with CRC), MPEG-2 (F3, F2) and
// MPEG-2.5 (E3, E2).
bool IsLayer3FrameHeader(const uint8* bytes)
{
    constexpr std::array<uint8, 6> second{0xFB, 0xFA, 0xF3, 0xF2, 0xE3, 0xE2};
    return bytes[0] == 0xFF && std::find(second.begin(), second.end(), bytes[1]) != second.end();
}

constexpr std::array<uint8, 16> AsfHeaderGuid{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                              0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

} // namespace

AudioFormat AudioFormatFromExtension(const FilePath& path)
{
    const String extension = FileSystem::Extension(path);
    if (extension == u"wav")
    {
        return AudioFormat::WAVE;
    }
    if (extension == u"ogg")
    {
        return AudioFormat::OggVorbis;
    }
    if (extension == u"opus")
    {
        return AudioFormat::Opus;
    }
    if (extension == u"mp3")
    {
        return AudioFormat::MP3;
    }
    if (extension == u"m4a")
    {
        return AudioFormat::AAC;
    }
    if (extension == u"wma")
    {
        return AudioFormat::WMA;
    }
    return AudioFormat::Unspecified;
}

AudioFormat AudioFormatFromContent(const IReader& reader, const FilePath& name)
{
    if (!reader.isOpened())
    {
        return AudioFormat::Unspecified;
    }
    uint8 head[48] = {};
    // Sixteen bytes cover the longest test on this window, the ASF GUID. Shorter content is
    // Unspecified whatever its extension says.
    if (reader.lookahead(head, 16) < 16)
    {
        return AudioFormat::Unspecified;
    }
    if (StartsWith(head, "RIFF"))
    {
        return AudioFormat::WAVE;
    }
    if (StartsWith(head, "Ogg"))
    {
        // The codec's name lies behind the Ogg page header, so a wider window is peeked from the
        // same start. With a header of 28 bytes, "OpusHead" fills offsets 28 to 35, inside the 48.
        // Ogg content without the tag counts as Vorbis.
        if (reader.lookahead(head, 48) < 48)
        {
            return AudioFormat::Unspecified;
        }
        const uint8* end = head + 48;
        constexpr std::array<uint8, 4> tag{'O', 'p', 'u', 's'};
        return std::search(static_cast<const uint8*>(head), end, tag.begin(), tag.end()) != end
                   ? AudioFormat::Opus
                   : AudioFormat::OggVorbis;
    }
    if (IsLayer3FrameHeader(head) || StartsWith(head, "ID3"))
    {
        return AudioFormat::MP3;
    }
    // The file opens with a four-byte box size, which puts the box type at offset 4 and the brand
    // at 8.
    if (std::memcmp(head + 4, "ftyp", 4) == 0 &&
        (std::memcmp(head + 8, "mp42", 4) == 0 || std::memcmp(head + 8, "M4A ", 4) == 0 ||
         std::memcmp(head + 8, "isom", 4) == 0))
    {
        return AudioFormat::AAC;
    }
    if (std::equal(AsfHeaderGuid.begin(), AsfHeaderGuid.end(), head))
    {
        return AudioFormat::WMA;
    }
    const String extension = FileSystem::Extension(name);
    if (extension == u"mp3")
    {
        return AudioFormat::MP3;
    }
    if (extension == u"m4a")
    {
        return AudioFormat::AAC;
    }
    return AudioFormat::Unspecified;
}

} // namespace sorv
