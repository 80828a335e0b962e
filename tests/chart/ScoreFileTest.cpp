/*
 * Checks charts as files on disk: scores are saved and their bytes compared, or bytes are written
 * by hand and opened through Score's path constructor. The last test joins both directions by
 * reading a saved chart back. Failures show in the save's result or the score's openFailed and
 * errors, and in the log. A score takes over a path only when the save or open succeeds: a failed
 * save leaves the earlier path, a failed open an empty one.
 */
#include "app/chart/ChartWriter.hpp"
#include "app/chart/Score.hpp"

#include "tests/chart/ChartTestSupport.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace sorv;
using namespace sorv::test;

namespace {

// The mark goes first, in the same byte order as the text, and so tells a reader that order: 'A'
// is 41 00 after FF FE and 00 41 after FE FF. Zero bytes are appended as single chars, so they do
// not end the string.
std::string UTF16Bytes(StringView text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text)
    {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

Score SampleChart()
{
    Score score;
    score.header.title = u"Sample";
    score.header.song = u"song.ogg";
    score.header.bpm = u"150";
    score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(0, 2, 2, 0, NoteType::Tap));
    score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(384, 3, 4, 0, NoteType::FlickRight));
    score.measures[1]->rhythm = std::make_shared<Rhythm>(3, 4);
    score.measures[1]->notes.push_back(std::make_shared<ChangeTempo>(0, 180.0));
    score.updateMeasureLengths();
    return score;
}

} // namespace

TEST(ScoreFile, SavedBytesAreUTF8WithMarkAndCRLF)
{
    const fs::path folder = NewScratchFolder();
    Score empty;
    ASSERT_TRUE(empty.save(PathText(folder / "empty.txt")));
    // A chart without content still has the mark and the empty line that ends the header.
    EXPECT_EQ(ReadFileBytes(folder / "empty.txt"), "\xEF\xBB\xBF\r\n");

    Score sample = SampleChart();
    const String path = PathText(folder / "sample.txt");
    ASSERT_TRUE(sample.save(path));
    EXPECT_EQ(sample.path, path);
    EXPECT_EQ(ReadFileBytes(folder / "sample.txt"), "\xEF\xBB\xBF"
                                                    "#Title Sample\r\n"
                                                    "#Song song.ogg\r\n"
                                                    "#Bpm 150\r\n"
                                                    "\r\n"
                                                    "#0,0:23:34:35\r\n"
                                                    "#Measure 1,3/4\r\n"
                                                    "#ChangeBPM 1,180\r\n");
}

TEST(ScoreFile, SaveReplacesTheOldFileWholeOrReportsFailure)
{
    const fs::path folder = NewScratchFolder();
    // Longer than the new chart, so old bytes left behind the new ones would show in the
    // comparison.
    WriteFileBytes(folder / "chart.txt", std::string(5000, 'x'));
    WriteFileBytes(folder / "plain.txt", "x");
    Score score = SampleChart();
    ASSERT_TRUE(score.save(PathText(folder / "fresh.txt")));
    ASSERT_TRUE(score.save(PathText(folder / "chart.txt")));
    EXPECT_EQ(ReadFileBytes(folder / "chart.txt"), ReadFileBytes(folder / "fresh.txt"));

    // A FIFO without a reader, which an open for writing would wait on for
    // ever, and a chart the user marked read-only (by its mode: root could
    // still write it).
    ASSERT_EQ(::mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    WriteFileBytes(folder / "read-only.txt", "old chart");
    fs::permissions(folder / "read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    LogCapture log;
    // The targets fail for different reasons: a regular file cannot serve as a folder, /dev/full
    // opens but refuses what is written, the third is refused for its mode and the FIFO for its
    // type. The score's path has to stay that of the last good save.
    for (const fs::path& target :
         {folder / "plain.txt" / "chart.txt", fs::path("/dev/full"), folder / "read-only.txt", folder / "fifo.txt"})
    {
        SCOPED_TRACE(target.string());
        // Without this the message of the previous target would satisfy the check.
        log.clear();
        EXPECT_FALSE(score.save(PathText(target)));
        EXPECT_EQ(score.path, PathText(folder / "chart.txt"));
        EXPECT_TRUE(log.contains(LogLevel::Fail, u"譜面を保存できませんでした"));
    }
    EXPECT_EQ(fs::status(folder / "fifo.txt").type(), fs::file_type::fifo);
    EXPECT_EQ(ReadFileBytes(folder / "read-only.txt"), "old chart");
}

TEST(ScoreFile, UnopenableFileIsReportedNotReadAsEmpty)
{
    const fs::path folder = NewScratchFolder();
    LogCapture log;
    // The folder itself exists, so a check for existence alone would not catch the second case.
    for (const fs::path& path : {folder / "missing.txt", folder})
    {
        const Score score(PathText(path));
        EXPECT_TRUE(score.openFailed);
        EXPECT_TRUE(score.path.isEmpty());
        ASSERT_EQ(score.errors.size(), 1u);
        EXPECT_EQ(score.errors[0], u"[Error] 譜面ファイルを開けません。[" + PathText(path) + u"]");
        EXPECT_EQ(score.measures.size(), 200u);
    }
}

TEST(ScoreFile, EveryEncodingReadsToTheSameChart)
{
    const String text = u"#TITLE 曲名・テスト\r\n"
                        u"#ARTIST 無視\r\n"
                        u"#MEASURE 1,7/8\r\n"
                        u"#CHANGEBPM 1.25,175.5\r\n"
                        u"#0,1:1020304050000:12345:54321\r\n"
                        u"#3,2:2\n";
    const fs::path folder = NewScratchFolder();
    // Two of the files carry no mark, so UTF-8 and CP932 have to be told apart by their bytes.
    const std::pair<const char*, std::string> files[] = {
        {"utf8-bom.txt", "\xEF\xBB\xBF" + ToUTF8(text)},
        {"utf8.txt", ToUTF8(text)},
        {"utf16le.txt", UTF16Bytes(text, false)},
        {"utf16be.txt", UTF16Bytes(text, true)},
        {"cp932.txt", ToANSI(text)},
    };
    LogCapture log;
    // Made from the text itself, with no bytes or encoding involved; the carriage returns go first
    // because the split is at line feeds alone.
    const Score expected = ReadChartLines(String(text).replaced(u"\r", u"").split(u'\n'));
    ASSERT_EQ(expected.header.title, u"曲名・テスト");
    ASSERT_EQ(expected.errors.size(), 1u);
    for (const auto& [name, bytes] : files)
    {
        WriteFileBytes(folder / name, bytes);
        const Score score(PathText(folder / name));
        EXPECT_FALSE(score.openFailed) << name;
        EXPECT_EQ(score.header, expected.header) << name;
        EXPECT_EQ(score.errors, expected.errors) << name;
        ASSERT_EQ(score.measures.size(), expected.measures.size()) << name;
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Records(*score.measures[i]), Records(*expected.measures[i])) << name << " measure " << i;
            EXPECT_EQ(score.measures[i]->length, expected.measures[i]->length) << name;
        }
    }
}

// Such a character is a surrogate pair in a String and four bytes in UTF-8. Encoding the two
// halves one by one would give six bytes, which the comparison of whole files catches.
TEST(ScoreFile, CharactersBeyondU_FFFFSurviveOpenAndSave)
{
    const struct
    {
        const char* header;
        String title;
    } cases[] = {
        {"#Title \xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6", u"\U00020BB7野家"},
        {"#Title \xF0\x9F\x98\x80 smile \xF0\x9F\x98\x80", u"\U0001F600 smile \U0001F600"},
    };
    const fs::path folder = NewScratchFolder();
    LogCapture log;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.header);
        // Has exactly the shape a save writes, with mark, CRLF and empty line, so the two files
        // can be compared byte for byte.
        const std::string bytes = "\xEF\xBB\xBF" + std::string(c.header) + "\r\n\r\n";
        WriteFileBytes(folder / "chart.txt", bytes);
        Score score(PathText(folder / "chart.txt"));
        ASSERT_FALSE(score.openFailed);
        EXPECT_EQ(score.header.title, c.title);
        ASSERT_TRUE(score.save(PathText(folder / "saved.txt")));
        EXPECT_EQ(ReadFileBytes(folder / "saved.txt"), bytes);
    }
}

TEST(ScoreFile, SongIsFoundBesideTheChartWhateverItsCaseAndSeparators)
{
    const fs::path folder = NewScratchFolder();
    WriteFileBytes(folder / "Music" / "Song.OGG", "not really a song");
    WriteFileBytes(folder / "chart.txt", "#SONG music\\song.ogg\n#BGM elsewhere.ogg\n#MUSIC music\\song.ogg\n");
    LogCapture log;
    Score score(PathText(folder / "chart.txt"));
    ASSERT_EQ(score.errors, Array<String>{u"[Error] 2行目: 音源が見つかりません。[elsewhere.ogg]"});
    EXPECT_EQ(score.header.song, u"music\\song.ogg");
    EXPECT_EQ(score.songPath, PathText(folder / "Music" / "Song.OGG"));

    score.header.song = u"gone.ogg";
    // A song that is not found empties songPath instead of leaving the previous song in place.
    score.loadSong();
    EXPECT_TRUE(score.songPath.isEmpty()); // the "none" sound
}

TEST(ScoreFile, SavedChartReadsBackAsTheSameChart)
{
    const fs::path folder = NewScratchFolder();
    Score original = SampleChart();
    const String path = PathText(folder / "again.txt");
    ASSERT_TRUE(original.save(path));
    LogCapture log;
    const Score reread(path);
    EXPECT_EQ(reread.path, path);
    EXPECT_EQ(reread.header, original.header);
    EXPECT_EQ(reread.bpm, 150.0);
    EXPECT_EQ(reread.errors, Array<String>{u"[Error] 2行目: 音源が見つかりません。[song.ogg]"});
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Records(*reread.measures[i]), Records(*original.measures[i]));
    }
    EXPECT_TRUE(log.contains(LogLevel::App, u"譜面の読み込みを開始します。"));
    EXPECT_TRUE(log.contains(LogLevel::App, u"譜面を読み込みました。"));
}
