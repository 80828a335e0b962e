/*
 * Runs CMF on real audio files that MakeToneFile encodes for each test. Most tests write the bytes
 * to a scratch folder with Saved and hand the path to decodeFile or getProperty, and the decoding
 * tests also pass the same bytes to decode through a ByteArray. A CMF needs init() before it
 * answers, so the tests call it first, apart from the one that checks the refusals before it.
 * Failures are checked by the returned empty value and by the exact log line, which a LogCapture
 * opened before the call collects.
 */
#include "engine/core/ByteArray.hpp"
#include "engine/media/CMF.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/MediaFixtures.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace sorv {
namespace {

using test::MakeToneFile;
using test::MediaBytes;
using test::ToneFile;

// Matches a whole line exactly, so a longer line that merely contains the text does not count. The
// lines are held in a local so that begin and end come from the same container.
bool Logged(const test::LogCapture& log, const String& text)
{
    const auto lines = log.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const test::LoggedLine& l) { return l.text == text; });
}

// Returns the path as the engine's String, so that a call can stand directly as the argument of
// decodeFile.
String Saved(const std::filesystem::path& folder, const char* name, const MediaBytes& bytes)
{
    test::WriteMediaFile(folder / name, bytes);
    return test::PathText(folder / name);
}

// A PNG signature and header: a real file of a format the layer refuses.
const MediaBytes PNGBytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                          0,    0,   1,   0,   0,    0,    1,    8,    2, 0, 0, 0,  0x90, 0x77, 0x53, 0xDE};

// Takes each file through both entries: decodeFile is checked for rate, length, channels and tone,
// then decode must give the very same samples.
TEST(MediaDecode, FilesDecodeToStereoAtTheirRates)
{
    struct Case
    {
        const char* name;
        ToneFile file;
        // Frames the encoder may add or drop at the ends.
        std::size_t padding;
        // True only for the mono row, whose single channel must come out identical on both sides.
        // In the other rows at least one sample must differ, which catches a decoder that copies
        // one channel over the other.
        bool equalChannels;
    };
    // A padding of 0 turns the two length checks below into an exact one: u8.wav must give 11025
    // frames, no more and no fewer. With padding there is a window: mono.m4a may give 20002 to
    // 24098 frames around its 22050.
    const Case cases[] = {
        {"mono.m4a", {"aac", "ipod", 1, 22050, 1.0, 64000, {}}, 2048, true},
        {"stereo.mp3", {"libmp3lame", "mp3", 2, 44100, 1.0, 192000, {}}, 2400, false},
        {"stereo.wma", {"wmav2", "asf", 2, 44100, 1.0, 128000, {}}, 4096, false},
        // Six channels come down to two, at the file's own length.
        {"surround.m4a", {"aac", "ipod", 6, 48000, 2.0, 384000, {}}, 2048, false},
        {"u8.wav", {"pcm_u8", "wav", 2, 11025, 1.0, 0, {}}, 0, false},
        {"s24.wav", {"pcm_s24le", "wav", 2, 48000, 1.0, 0, {}}, 0, false},
        {"s32.wav", {"pcm_s32le", "wav", 2, 32000, 1.0, 0, {}}, 0, false},
        {"f32.wav", {"pcm_f32le", "wav", 2, 44100, 1.0, 0, {}}, 0, false},
        {"alaw.wav", {"pcm_alaw", "wav", 2, 8000, 1.0, 0, {}}, 0, false},
        {"mulaw.wav", {"pcm_mulaw", "wav", 2, 8000, 1.0, 0, {}}, 0, false},
        {"ms.wav", {"adpcm_ms", "wav", 2, 22050, 1.0, 0, {}}, 2048, false},
        {"ima.wav", {"adpcm_ima_wav", "wav", 2, 22050, 1.0, 0, {}}, 2048, false},
        {"tone.flac", {"flac", "flac", 2, 44100, 1.0, 0, {}}, 0, false},
        {"alac.m4a", {"alac", "ipod", 2, 44100, 1.0, 0, {}}, 4096, false},
        {"tone.ogg", {"libvorbis", "ogg", 2, 44100, 1.0, 128000, {}}, 2048, false},
        {"tone.opus", {"libopus", "ogg", 2, 48000, 1.0, 96000, {}}, 2048, false},
    };
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MediaBytes bytes = MakeToneFile(c.file);
        ASSERT_FALSE(bytes.empty());
        test::LogCapture log;
        const Wave wave = media.decodeFile(Saved(folder, c.name, bytes));
        // Taken before the second decode, so these are the lines of decodeFile alone. A readable
        // file must not log a failure on the way, even if it decodes in the end.
        const auto lines = log.lines();
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const test::LoggedLine& l) { return l.level == LogLevel::Fail; }));
        EXPECT_EQ(wave.samplingRate, static_cast<uint32>(c.file.rate));
        const auto expected = static_cast<std::size_t>(c.file.seconds * c.file.rate);
        EXPECT_LE(wave.size(), expected + c.padding);
        // The padding is added to the size instead of being taken from the expected length,
        // because both are unsigned and a difference below zero would wrap to a huge number.
        EXPECT_GE(wave.size() + c.padding, expected);
        const bool equal = std::all_of(wave.samples.begin(), wave.samples.end(),
                                       [](const WaveSample& s) { return s.left == s.right; });
        EXPECT_EQ(equal, c.equalChannels);
        // A downmix holds every channel's tone, so only the plain files are
        // measured against theirs.
        if (c.file.channels <= 2)
        {
            EXPECT_GT(test::ToneSNR(wave, 440, false), 15.0);
        }
        // The same bytes through a reader decode the same.
        ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
        // Compared sample for sample without a tolerance. The reader carries no file name, so the
        // format has to be found from the bytes.
        EXPECT_EQ(media.decode(reader).samples, wave.samples);
    }
}

// The path entry reports all three files with the same line, while the reader entry tells how far
// it came: the cut file and the image fail as containers, the MP2 stream only when its output is
// configured.
TEST(MediaDecode, UnreadableFilesDecodeEmptyWithTheirLine)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    MediaBytes truncated = MakeToneFile({"aac", "ipod", 2, 44100, 1.0, 128000, {}});
    // Makes sure there is a real file to cut, since half of an empty or tiny result would prove
    // nothing about truncation.
    ASSERT_GT(truncated.size(), 2000u);
    truncated.resize(truncated.size() / 2);
    // A format the layer reads with a codec off its list.
    const MediaBytes mp2 = MakeToneFile({"mp2", "wav", 2, 44100, 1.0, 128000, {}});
    ASSERT_FALSE(mp2.empty());
    const String noReader = u"fail: MFCreateSourceReaderFromByteStream";
    const String noPcm = u"fail: configureAudioStream (対応していないオーディオフォーマットです)";
    struct Case
    {
        const char* name;
        MediaBytes bytes;
        // Through a reader: no container read, or no decoder for its stream.
        String readerLine;
    };
    for (const auto& [name, bytes, readerLine] :
         {Case{"cut.m4a", truncated, noReader}, Case{"image.png", PNGBytes, noReader}, Case{"mp2.wav", mp2, noPcm}})
    {
        SCOPED_TRACE(name);
        // A new capture for each file, so a line logged for the one before cannot satisfy the
        // checks. It spans both decodes, whose expected lines differ.
        test::LogCapture log;
        const Wave wave = media.decodeFile(Saved(folder, name, bytes));
        EXPECT_TRUE(wave.isEmpty());
        // A failed decode gives the default rate, not the 44100 of the cut file.
        EXPECT_EQ(wave.samplingRate, Wave::DefaultSamplingRate);
        EXPECT_TRUE(Logged(log, u"fail: loadFile 対応していないオーディオファイル形式です"));
        ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
        EXPECT_TRUE(media.decode(reader).isEmpty());
        EXPECT_TRUE(Logged(log, readerLine));
    }
    // A missing file fails earlier than an unreadable one, when the path is opened, and so has its
    // own line.
    test::LogCapture log;
    EXPECT_TRUE(media.decodeFile(test::PathText(folder / "missing.m4a")).isEmpty());
    EXPECT_TRUE(Logged(log, u"fail: MFCreateSourceReaderFromURL"));
}

// Separates two kinds of absence: an untagged file still has properties, with empty texts and
// unset numbers, while a file that cannot be opened has no properties at all.
TEST(MediaDecode, PropertiesOfTaggedAndUntaggedFiles)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    // The date and the track are texts with more than a number in them. Only the leading part is
    // expected back: 2016 from "2016-08-12" and 7 from "7/12".
    const test::MediaTagList tags{{"title", "曲名"},        {"artist", "Artist"},   {"album", "Album"},
                                  {"album_artist", "Band"}, {"date", "2016-08-12"}, {"track", "7/12"}};
    const String tagged = Saved(folder, "tagged.mp3", MakeToneFile({"libmp3lame", "mp3", 2, 44100, 2.0, 128000, tags}));
    const Optional<AudioProperty> full = media.getProperty(tagged);
    ASSERT_TRUE(full.hasValue());
    const AudioProperty& p = full.value();
    // Encoding may shift the values a little: 1940 to 2060 ms pass here, and 120000 to 136000 bits
    // per second below.
    EXPECT_NEAR(p.durationMs, 2000.0, 60.0);
    EXPECT_NEAR(p.bitrate, 128000.0, 8000.0);
    EXPECT_EQ(p.title, String(u"曲名"));
    EXPECT_EQ(p.artist, String(u"Artist"));
    EXPECT_EQ(p.album, String(u"Album"));
    EXPECT_EQ(p.albumArtist, String(u"Band"));
    EXPECT_EQ(p.year, Optional<uint32>(2016u));
    EXPECT_EQ(p.trackNumber, Optional<uint32>(7u));

    const String plain = Saved(folder, "plain.wma", MakeToneFile({"wmav2", "asf", 2, 44100, 1.0, 128000, {}}));
    const Optional<AudioProperty> bare = media.getProperty(plain);
    ASSERT_TRUE(bare.hasValue());
    EXPECT_TRUE(bare.value().title.isEmpty());
    EXPECT_TRUE(bare.value().artist.isEmpty());
    EXPECT_TRUE(bare.value().album.isEmpty());
    EXPECT_TRUE(bare.value().albumArtist.isEmpty());
    EXPECT_FALSE(bare.value().year.hasValue());
    EXPECT_FALSE(bare.value().trackNumber.hasValue());

    test::LogCapture log;
    EXPECT_FALSE(media.getProperty(test::PathText(folder / "missing.mp3")).hasValue());
    EXPECT_TRUE(Logged(log, u"Failed: CreateObjectFromURL()"));
    EXPECT_FALSE(media.getProperty(String()).hasValue());
}

TEST(MediaDecode, TagsOfTheLosslessAndOpenFormats)
{
    CMF media;
    ASSERT_TRUE(media.init());
    const auto folder = test::NewScratchFolder();
    const test::MediaTagList tags{{"title", "曲名"}, {"artist", "Artist"}};
    const ToneFile files[] = {
        {"flac", "flac", 2, 44100, 1.0, 0, tags},          {"alac", "ipod", 2, 44100, 1.0, 0, tags},
        {"libvorbis", "ogg", 2, 44100, 1.0, 128000, tags}, {"libopus", "ogg", 2, 48000, 1.0, 96000, tags},
        {"pcm_s16le", "wav", 2, 44100, 1.0, 0, tags},
    };
    for (const ToneFile& file : files)
    {
        // Named by encoder, because two of the files share the ogg muxer.
        SCOPED_TRACE(file.encoder);
        // The muxer name serves as the extension, so the Vorbis and the Opus file get the same
        // path. That works because each file is read before the next one is written.
        const String path = Saved(folder, ("tagged." + file.muxer).c_str(), MakeToneFile(file));
        const Optional<AudioProperty> property = media.getProperty(path);
        ASSERT_TRUE(property.hasValue());
        EXPECT_EQ(property.value().title, String(u"曲名"));
        EXPECT_EQ(property.value().artist, String(u"Artist"));
        EXPECT_NEAR(property.value().durationMs, 1000.0, 60.0);
    }
}

// Leading blanks are skipped and reading stops at the first character that is no digit. Without
// any digit, or when the number is beyond 32 bits as 99999999999 is, there is no value instead of
// a zero or a wrapped one.
TEST(MediaDecode, LeadingNumbersOfTagTexts)
{
    const std::pair<const char16_t*, Optional<uint32>> cases[] = {
        {u"2016", 2016u}, {u"2016-08-12", 2016u}, {u"7/12", 7u},        {u" 3", 3u},
        {u"", {}},        {u"track", {}},         {u"99999999999", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(LeadingNumber(text), expected) << ToUTF8(String(text));
    }
}

TEST(MediaDecode, ComponentBeforeInitAnswersNothing)
{
    CMF media;
    const MediaBytes bytes = MakeToneFile({"aac", "ipod", 2, 44100, 0.5, 128000, {}});
    const auto folder = test::NewScratchFolder();
    const String path = Saved(folder, "song.m4a", bytes);
    ByteArray reader(bytes.data(), static_cast<int64>(bytes.size()));
    EXPECT_TRUE(media.decode(reader).isEmpty());
    EXPECT_TRUE(media.decodeFile(path).isEmpty());
    EXPECT_FALSE(media.getProperty(path).hasValue());
    EXPECT_FALSE(media.isSupported(AudioFormat::AAC));
    // 2 and 10 lie inside the quality and index tables, so the refusal comes from the missing
    // init() and not from the arguments.
    EXPECT_FALSE(media.save(test::PathText(folder / "out.m4a"), Wave(100), AudioFormat::AAC, 2, 10));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.m4a"));
    // The table is there before the start too.
    MFFunctions functions;
    EXPECT_TRUE(media.functions(&functions));
    EXPECT_NE(functions.service, nullptr);
    EXPECT_FALSE(media.functions(nullptr));
}

// Stands outside the test because CountedQuery is a plain function and can capture nothing.
int g_encoderQueries = 0;

// Counts the question and passes it on, so the answers stay those of the real encoders.
platform::media::EncoderInfo CountedQuery(const std::string& name)
{
    ++g_encoderQueries;
    return platform::media::QueryEncoder(name);
}

TEST(MediaDecode, EncodersAreAskedForOncePerFormat)
{
    platform::media::MediaService service = platform::media::LinkedMediaService();
    service.queryEncoder = CountedQuery;
    CMF media(service);
    ASSERT_TRUE(media.init());
    // Cleared after init(), so that only questions raised by isSupported count.
    g_encoderQueries = 0;
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_TRUE(media.isSupported(AudioFormat::MP3));
        EXPECT_TRUE(media.isSupported(AudioFormat::AAC));
        EXPECT_TRUE(media.isSupported(AudioFormat::WMA));
        EXPECT_FALSE(media.isSupported(AudioFormat::WAVE));
        EXPECT_FALSE(media.isSupported(AudioFormat::OggVorbis));
    }
    // Three rounds ask about MP3, AAC and WMA nine times, but the answers are kept after the first
    // round. WAVE and OggVorbis must be refused without a question, or the count would be higher.
    EXPECT_EQ(g_encoderQueries, 3);
}

} // namespace
} // namespace sorv
