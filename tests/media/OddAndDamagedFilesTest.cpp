// Files every player opens, made odd by byte edits (streamed sizes, stale
// headers, missing end pages, joined files, tags and junk), and damaged ones
// (cut, bad bytes mid-file), through the media component.
#include "engine/core/ByteArray.hpp"
#include "engine/media/CMF.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace sorv {
namespace {

using test::MakeToneFile;
using test::MediaBytes;

// Encodes short tones, alters their bytes, and decodes each result twice through the CMF
// component, once from a scratch file and once from an in-memory reader. The helpers take their
// input by value or by const reference and return the altered bytes, so one encoded tone serves
// several cases. The tests then compare frame counts, samples and logged lines: odd files must
// give no Warning or Fail line, damaged ones a shorter or patched Wave with one Warning, and
// refused ones an empty Wave with Fail lines. The expected lengths all derive from this duration,
// so changing it moves every bound.
constexpr double ToneSeconds = 5.0;

MediaBytes ToneOf(const char* encoder, const char* muxer, int rate, std::int64_t bitRate, test::MediaTagList tags = {})
{
    MediaBytes bytes = MakeToneFile({encoder, muxer, 2, rate, ToneSeconds, bitRate, std::move(tags)});
    // A non-fatal check, because GoogleTest's ASSERT macros return without a value and so cannot
    // stand in a function that returns bytes. After a failure the empty bytes still go on to the
    // caller.
    EXPECT_FALSE(bytes.empty()) << encoder;
    return bytes;
}

// Returns the index of the first match at or after from, or bytes.size() when there is none, so
// callers test against the size. The start must not lie past the end.
std::size_t FindText(const MediaBytes& bytes, std::string_view text, std::size_t from = 0)
{
    // Both sides are compared as unsigned bytes. Where char is signed, a text byte such as 0xFF
    // would otherwise become -1 and never equal 255.
    const auto at =
        std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(), text.end(),
                    [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
    return static_cast<std::size_t>(at - bytes.begin());
}

void Put32LE(MediaBytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        // Lowest byte first: 0x04C11DB7 is stored as B7 1D C1 04.
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t Get32BE(const MediaBytes& bytes, std::size_t at)
{
    // Each byte is widened before its shift. Unwidened it would be promoted to int, and a byte of
    // 0x80 or more shifted by 24 would not fit there.
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

void Put32BE(MediaBytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        // Highest byte first, the inverse of Get32BE: the shifts run 24, 16, 8, 0.
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// A WAV as a program writing to a pipe leaves it: both sizes unknown.
MediaBytes StreamedSizes(MediaBytes wav, std::uint32_t size)
{
    // The RIFF size stands right after the four-byte id at the start of the file.
    Put32LE(wav, 4, size);
    // The data chunk's position depends on the chunks before it, so it is searched for. Its size
    // follows the four letters of its id.
    Put32LE(wav, FindText(wav, "data") + 4, size);
    return wav;
}

// Ogg pages: checksum of polynomial 0x04C11DB7 over the page with its own
// field as zeros.
std::uint32_t OggChecksum(const std::uint8_t* bytes, std::size_t count)
{
    // Starts at zero, takes the highest bit first and has no final inversion, unlike the CRC-32 of
    // zlib. A single byte 0x01 enters as 0x01000000, reaches 0x80000000 after seven shifts, and
    // the eighth leaves 0x04C11DB7.
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
        {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

std::size_t LastPage(const MediaBytes& ogg)
{
    std::size_t last = 0;
    // Searching on from at + 1 steps past the match just found; searching from at again would
    // never end. With no page at all the result is 0.
    for (std::size_t at = FindText(ogg, "OggS"); at < ogg.size(); at = FindText(ogg, "OggS", at + 1))
    {
        last = at;
    }
    return last;
}

// The last page no longer ends the stream, its checksum right: a stream rip.
MediaBytes WithoutEndOfStream(MediaBytes ogg)
{
    const std::size_t page = LastPage(ogg);
    // Byte 5 of a page header holds its flags, and 0x04 marks the end of the stream. The other
    // flags stay as they were.
    ogg[page + 5] &= static_cast<std::uint8_t>(~0x04);
    // The field must be zero before the sum is taken, since the sum covers it. Any change to the
    // page has to come before this step too.
    Put32LE(ogg, page + 22, 0);
    // Being the last page, it runs to the end of the bytes, so the count is the size less its
    // start.
    Put32LE(ogg, page + 22, OggChecksum(ogg.data() + page, ogg.size() - page));
    return ogg;
}

// Cut at the first page at or after the share of the file: whole pages, no
// end of the stream. Its length is the cut page's granule position.
MediaBytes RipAt(const MediaBytes& ogg, double share, int rate, std::size_t* frames)
{
    std::size_t next = FindText(ogg, "OggS", static_cast<std::size_t>(ogg.size() * share));
    std::size_t page = next - 1;
    // Walks back from the cut to the start of the page before it. The test for 'O' spares a search
    // at most positions, and FindText returning page itself confirms that all four letters stand
    // there. A page must exist before the cut, or the walk would run below zero.
    while (ogg[page] != 'O' || FindText(ogg, "OggS", page) != page)
    {
        --page;
    }
    std::uint64_t granule = 0;
    // The granule position is eight bytes, little-endian, from byte 6 of the page header, so
    // reading from byte 13 down to byte 6 puts the highest byte first.
    for (int i = 7; i >= 0; --i)
    {
        granule = granule << 8 | ogg[page + 6 + i];
    }
    *frames = static_cast<std::size_t>(granule * 44100 / static_cast<std::uint64_t>(rate));
    return MediaBytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(next));
}

// The Xing or Info frame's count made 10 % high, as a stale header has it.
MediaBytes StaleFrameCount(MediaBytes mp3)
{
    // LAME names this header frame Xing for variable and Info for constant bit rates, so both are
    // tried. FindText gives the size when neither is there, which the check below catches.
    std::size_t at = FindText(mp3, "Xing");
    if (at == mp3.size())
    {
        at = FindText(mp3, "Info");
    }
    EXPECT_LT(at, mp3.size());
    // The four bytes after the id are flags. Bit 0 says that a frame count follows them, and only
    // then is the field at offset 8 that count.
    EXPECT_NE(Get32BE(mp3, at + 4) & 1u, 0u);
    // Multiplied before dividing, so only the last fraction is lost: 192 becomes 2112 / 10 = 211.
    Put32BE(mp3, at + 8, Get32BE(mp3, at + 8) * 11 / 10);
    return mp3;
}

// The first MPEG audio frame header at or after the share of the file.
std::size_t FrameStart(const MediaBytes& mp3, double share)
{
    std::size_t at = static_cast<std::size_t>(mp3.size() * share);
    // A header starts with eleven set bits, which are 0xFF and the top three bits of the next
    // byte. The bound on at + 1 keeps that second read inside the bytes, and the search stops on
    // the last byte when nothing matches.
    while (at + 1 < mp3.size() && !(mp3[at] == 0xFF && (mp3[at + 1] & 0xE0) == 0xE0))
    {
        ++at;
    }
    return at;
}

MediaBytes JunkBytes(std::size_t count)
{
    MediaBytes junk(count);
    // A fixed pattern rather than random bytes, so that each run tests the same input: 11, 48, 85
    // and so on, repeating after 251 bytes.
    for (std::size_t i = 0; i < count; ++i)
    {
        // Never 0xFF, so that no frame header is made up.
        junk[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251);
    }
    return junk;
}

MediaBytes Inserted(MediaBytes bytes, std::size_t at, const MediaBytes& more)
{
    // The bytes from at on move back unchanged; nothing is overwritten, and at may equal the size.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    return bytes;
}

MediaBytes Joined(MediaBytes first, const MediaBytes& second)
{
    return Inserted(std::move(first), first.size(), second);
}

// Replaces count bytes from the share on and keeps the size, so every offset and length stored in
// the container still fits. The share must leave count bytes before the end, as the loop does not
// check.
MediaBytes Overwritten(MediaBytes bytes, double share, std::size_t count)
{
    const auto at = static_cast<std::size_t>(bytes.size() * share);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The pattern starts A5, B8 and ignores the old bytes, so the damage is the same in each
        // run.
        bytes[at + i] = static_cast<std::uint8_t>(0xA5 ^ (i * 29));
    }
    return bytes;
}

MediaBytes ScrambledFrom(MediaBytes bytes, std::size_t from)
{
    for (std::size_t i = from; i < bytes.size(); ++i)
    {
        // Keeps the low byte of the product, so each value is the one before plus 131, modulo 256.
        // Within the scrambled part 0xFF is therefore followed by 0x82, which forms neither a FLAC
        // nor an MPEG frame sync.
        bytes[i] = static_cast<std::uint8_t>(i * 131);
    }
    return bytes;
}

MediaBytes CutAt(MediaBytes bytes, double share)
{
    // Only the end goes: headers at the front keep announcing the full length. The share must not
    // exceed 1, or resize would append zeros.
    bytes.resize(static_cast<std::size_t>(bytes.size() * share));
    return bytes;
}

// The STREAMINFO total of samples, doubled (36 bits from byte 21 on).
MediaBytes DoubledTotal(MediaBytes flac)
{
    // The offsets below hold only with the marker at the very start: 4 bytes of marker, 4 of block
    // header and 13 into STREAMINFO make byte 21.
    EXPECT_EQ(FindText(flac, "fLaC"), 0u);
    std::uint64_t total = static_cast<std::uint64_t>(flac[21] & 0x0F) << 32 | Get32BE(flac, 22);
    // Five seconds at 44100 Hz are 220500 samples, so the header then claims 441000.
    total *= 2;
    // The upper half of this byte belongs to the bits per sample and has to survive. The lower
    // half holds the top four of the 36 bits.
    flac[21] = static_cast<std::uint8_t>((flac[21] & 0xF0) | ((total >> 32) & 0x0F));
    Put32BE(flac, 22, static_cast<std::uint32_t>(total));
    return flac;
}

MediaBytes ID3v1()
{
    // An ID3v1 tag is exactly 128 bytes at the end of a file: TAG, then the title from byte 3.
    // Spaces fill the other fields.
    MediaBytes tag(128, ' ');
    std::memcpy(tag.data(), "TAG", 3);
    std::memcpy(tag.data() + 3, "Title", 5);
    return tag;
}

std::vector<test::LoggedLine> Complaints(const test::LogCapture& log)
{
    std::vector<test::LoggedLine> lines;
    for (const test::LoggedLine& l : log.lines())
    {
        // Lines of other levels are dropped, so they cannot fail a test that expects silence or
        // one single complaint.
        if (l.level == LogLevel::Warning || l.level == LogLevel::Fail)
        {
            lines.push_back(l);
        }
    }
    return lines;
}

// The lines are kept apart because the two ways word them differently: only the one from a file
// can name a path.
struct BothDecodes
{
    Wave fromFile;
    std::vector<test::LoggedLine> fileLines;
    Wave fromReader;
    std::vector<test::LoggedLine> readerLines;
};

BothDecodes DecodeBothWays(CMF& media, const std::filesystem::path& folder, const char* name, const MediaBytes& bytes)
{
    BothDecodes d;
    test::WriteMediaFile(folder / name, bytes);
    {
        // The inner scope ends this capture before the next begins, so each list belongs to one
        // decode. The file is written beforehand, outside both.
        test::LogCapture log;
        d.fromFile = media.decodeFile(test::PathText(folder / name));
        d.fileLines = Complaints(log);
    }
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    test::LogCapture log;
    d.fromReader = media.decode(reader);
    d.readerLines = Complaints(log);
    return d;
}

// Used as the message of a failed expectation, so that the unexpected lines can be read in the
// test's output.
std::string Texts(const std::vector<test::LoggedLine>& lines)
{
    std::string all;
    for (const test::LoggedLine& l : lines)
    {
        all += ToUTF8(l.text) + "\n";
    }
    return all;
}

TEST(OddAndDamagedFiles, OddButValidFilesDecodeWholeWithoutAWord)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    const MediaBytes wav = ToneOf("pcm_s16le", "wav", 44100, 0);
    const MediaBytes vorbis = ToneOf("libvorbis", "ogg", 44100, 128000);
    const MediaBytes opus = ToneOf("libopus", "ogg", 48000, 96000);
    const MediaBytes mp3 = ToneOf("libmp3lame", "mp3", 44100, 128000);
    const MediaBytes tagged = ToneOf("libmp3lame", "mp3", 44100, 128000, {{"title", "Second"}});
    const MediaBytes flac = ToneOf("flac", "flac", 44100, 0);
    ASSERT_LT(FindText(tagged, "ID3"), 16u);
    const std::size_t whole = static_cast<std::size_t>(ToneSeconds * 44100);
    std::size_t ripFrames = 0;
    // Made before the table, because ripFrames has to be filled in by the time the case copies it.
    const MediaBytes rip = RipAt(vorbis, 0.6, 44100, &ripFrames);
    struct Case
    {
        const char* name;
        MediaBytes bytes;
        // Frames at the Wave's rate, and the tolerance: one packet.
        std::size_t frames;
        std::size_t packet;
        // One tone throughout; joined files jump in phase where they meet.
        bool oneTone = true;
    };
    const Case cases[] = {
        {"zero-sizes.wav", StreamedSizes(wav, 0), whole, 1024},
        {"unknown-sizes.wav", StreamedSizes(wav, 0xFFFFFFFF), whole, 1024},
        {"no-end-page.ogg", WithoutEndOfStream(vorbis), whole, 2048},
        {"no-end-page.opus", WithoutEndOfStream(opus), static_cast<std::size_t>(ToneSeconds * 48000), 960},
        {"rip.ogg", rip, ripFrames, 2048},
        {"stale-count.mp3", StaleFrameCount(mp3), whole, 1152},
        // The second file's header frame and encoder delay stay in.
        {"joined.mp3", Joined(mp3, tagged), 2 * whole, 3 * 1152, false},
        {"junk-after.mp3", Joined(mp3, JunkBytes(2048)), whole, 1152},
        {"doubled-total.flac", DoubledTotal(flac), whole, 4608},
        {"id3v1-after.flac", Joined(flac, ID3v1()), whole, 4608},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BothDecodes d = DecodeBothWays(media, folder, c.name, c.bytes);
        EXPECT_TRUE(d.fileLines.empty()) << Texts(d.fileLines);
        EXPECT_TRUE(d.readerLines.empty()) << Texts(d.readerLines);
        const Wave& wave = d.fromFile;
        // Both bounds add the packet instead of subtracting it, so the unsigned sizes cannot wrap.
        // For 220500 frames and a packet of 1152, sizes from 219348 to 221652 pass.
        EXPECT_LE(wave.size(), c.frames + c.packet) << wave.size();
        EXPECT_GE(wave.size() + c.packet, c.frames) << wave.size();
        EXPECT_EQ(d.fromReader.samples, wave.samples);
        if (c.oneTone)
        {
            // A right length alone would also fit silence or noise, so the 440 Hz tone itself must
            // dominate.
            EXPECT_GT(test::ToneSNR(wave, 440, false), 15.0);
        }
    }
}

// The one Warning line, naming the file (or none, from a reader) and both
// lengths.
std::size_t DamageLines(const std::vector<test::LoggedLine>& lines, const String& start)
{
    // Start is compared with the beginning of the line and the fixed wording may stand anywhere
    // after it. Callers expect 1, so a repeated warning fails as well as a missing one.
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                  [&](const test::LoggedLine& l)
                                                  {
                                                      return l.level == LogLevel::Warning && l.text.startsWith(start) &&
                                                             l.text.includes(u" 秒をデコード / ヘッダーの長さ ");
                                                  }));
}

// Captures no log of its own: its lines go to whatever capture is alive in the caller, which the
// test of refused files counts on.
Wave DecodeWhole(CMF& media, const MediaBytes& bytes)
{
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    return media.decode(reader);
}

TEST(OddAndDamagedFiles, DamagedFilesKeepWhatTheyHoldAndSaySo)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    const MediaBytes wav = ToneOf("pcm_s16le", "wav", 44100, 0);
    const MediaBytes flac = ToneOf("flac", "flac", 44100, 0);
    const MediaBytes vorbis = ToneOf("libvorbis", "ogg", 44100, 128000);
    const MediaBytes mp3 = ToneOf("libmp3lame", "mp3", 44100, 128000);
    const MediaBytes m4a = ToneOf("aac", "ipod", 44100, 128000);
    const MediaBytes adts = ToneOf("aac", "adts", 44100, 128000);
    const std::size_t whole = static_cast<std::size_t>(ToneSeconds * 44100);
    struct Case
    {
        const char* name;
        MediaBytes bytes;
        // The whole file it was made from: a cut one keeps the start of its
        // decode.
        const MediaBytes* original;
        // Frames it must keep at least; at most the whole.
        std::size_t frames;
    };
    // The lower bounds follow from where the damage lies. Of 220500 frames, bad-bytes.flac may
    // lose two blocks of 4608 and must keep 211284, while the cut files need only about half.
    const Case cases[] = {
        {"cut.wav", CutAt(wav, 0.5), &wav, whole / 2 - 1024},
        {"cut.flac", CutAt(flac, 0.8), &flac, whole / 2},
        {"cut.ogg", CutAt(vorbis, 0.75), &vorbis, whole / 2},
        {"bad-bytes.flac", Overwritten(flac, 0.5, 64), nullptr, whole - 2 * 4608},
        {"scrambled-tail.flac", ScrambledFrom(flac, flac.size() * 3 / 4), &flac, whole / 2},
        {"bad-bytes.m4a", Overwritten(m4a, 0.5, 64), nullptr, whole - 2 * 1024},
        {"bad-bytes.aac", Overwritten(adts, 0.5, 64), nullptr, whole - 2 * 1024},
        {"junk-between-frames.mp3", Inserted(mp3, FrameStart(mp3, 0.5), JunkBytes(2048)), nullptr, whole - 8 * 1152},
        // The library's demuxer stops at a page whose checksum is wrong.
        {"bad-bytes.ogg", Overwritten(vorbis, 0.5, 64), nullptr, whole / 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BothDecodes d = DecodeBothWays(media, folder, c.name, c.bytes);
        const Wave& wave = d.fromFile;
        EXPECT_GE(wave.size(), c.frames);
        EXPECT_LE(wave.size(), whole + 2048);
        EXPECT_EQ(d.fromReader.samples, wave.samples);
        if (c.original)
        {
            const Wave full = DecodeWhole(media, *c.original);
            // Fatal, because the comparison below reads as many samples from full as it takes from
            // wave.
            ASSERT_LE(wave.size(), full.size());
            // Up to the packet the damage reaches into, which the decoder may
            // take without a check.
            const auto kept = static_cast<std::ptrdiff_t>(wave.size() - std::min<std::size_t>(wave.size(), 4608));
            // The min above makes kept 0 for a Wave shorter than 4608 frames, where a plain
            // subtraction would wrap. A Wave of 110000 frames has its first 105392 compared.
            EXPECT_TRUE(std::equal(wave.samples.begin(), wave.samples.begin() + kept, full.samples.begin()));
        }
        // Together with the count below, this shows that the one complaint is the damage warning
        // and that nothing else was logged beside it.
        EXPECT_EQ(d.fileLines.size(), 1u) << Texts(d.fileLines);
        EXPECT_EQ(
            DamageLines(d.fileLines, u"音声ファイルの一部が壊れています: " + test::PathText(folder / c.name) + u" ("),
            1u);
        EXPECT_EQ(d.readerLines.size(), 1u) << Texts(d.readerLines);
        EXPECT_EQ(DamageLines(d.readerLines, u"音声データの一部が壊れています ("), 1u);
    }
}

TEST(OddAndDamagedFiles, OnlyUnreadableHeadersAndNothingDecodableAreRefused)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    const MediaBytes vorbis = ToneOf("libvorbis", "ogg", 44100, 128000);
    const MediaBytes flac = ToneOf("flac", "flac", 44100, 0);
    // Makes sure that the 4000 bytes kept below are less than half of the file.
    ASSERT_GT(vorbis.size(), 8000u);
    struct Case
    {
        const char* name;
        MediaBytes bytes;
        // Its headers cannot be read: no reader is made of it.
        bool headers;
    };
    // CutAt takes a share, so the wanted byte count is divided by the size first. The scrambling
    // starts at the first frame's sync code, which leaves the metadata before it readable.
    const Case cases[] = {
        {"short.ogg", CutAt(vorbis, 4000.0 / static_cast<double>(vorbis.size())), true},
        // Every frame after the headers scrambled.
        {"no-frames.flac", ScrambledFrom(flac, FindText(flac, std::string_view("\xFF\xF8", 2))), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const String path = test::PathText(folder / c.name);
        test::WriteMediaFile(folder / c.name, c.bytes);
        test::LogCapture log;
        EXPECT_TRUE(media.decodeFile(path).isEmpty());

        // Fetches the lines anew on each call, so a count taken after the second decode includes
        // that decode's lines.
        const auto starting = [&log](const String& start)
        {
            const auto lines = log.lines();
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const test::LoggedLine& l)
                                 { return l.level == LogLevel::Fail && l.text.startsWith(start); });
        };
        EXPECT_EQ(starting(u"fail: loadFile 対応していないオーディオファイル形式です"), 1);
        EXPECT_EQ(starting(u"fail: loadFile 音声ファイルが壊れています: " + path + u" ("), 1);
        EXPECT_TRUE(DecodeWhole(media, c.bytes).isEmpty());
        EXPECT_EQ(starting(u"fail: decode 音声データが壊れています ("), 1);
        // Counted over both decodes: where the headers cannot be read, the line must have come
        // exactly once.
        EXPECT_EQ(starting(u"fail: MFCreateSourceReaderFromByteStream") == 1, c.headers);
        const auto lines = log.lines();
        // A refused file must not also be reported as partly damaged, which is the Warning of the
        // test above.
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const test::LoggedLine& l) { return l.level == LogLevel::Warning; }));
    }
}

} // namespace
} // namespace sorv
