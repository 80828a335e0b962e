/*
 * Feeds short charts, given as lines in memory, to the chart reader and checks the resulting
 * Score: error texts, header fields, measure rhythms and the tick and lanes of each note. Every
 * test goes through ReadChart, which makes a new Score, so no chart state passes from one reading
 * to the next. Notes are turned into plain NoteRecord values before comparison, because the
 * measures hold them by pointer. Where messages matter, a LogCapture is set up before the reading
 * so that the log can be compared with score.errors.
 */
#include "app/chart/ChartReader.hpp"

#include "tests/chart/ChartTestSupport.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using namespace sorv::test;

namespace {

// One row of the error table. The errors list is the complete expected result in order, so an
// empty list states that the lines are accepted or skipped without a reader error.
struct ErrorCase
{
    // Printed when a check fails, since all the rows share one loop and the failing source line
    // alone would not tell them apart.
    const char* name;
    std::initializer_list<StringView> lines;
    std::initializer_list<StringView> errors;
};

} // namespace

// The messages are compared as whole texts, so a change to wording, to the bracketed detail or to
// the line count breaks this test. The detail shows the value as parsed, not always as written:
// "3/" is reported as 3/0 and -0.5 as -1/2.
TEST(ChartReader, ErrorMessagesNameTheirLines)
{
    // The tag and its blank take 7 units, and 293 more make 300, the longest line that is read.
    // One row uses it as it is and expects no error; another adds a single unit and expects the
    // length error.
    const String tooLong = u"#TITLE " + String(293, u'x');
    const ErrorCase cases[] = {
        {"unknown tag on line 1", {u"#FOO 1"}, {u"[Error] 1行目: 非対応のタグです。[FOO]"}},
        {"tags without arguments are ignored", {u"#TITLE", u"#TITLE ", u"#FOO", u"@bar"}, {}},
        {"empty middle argument", {u"", u"#TITLE a,,b"}, {u"[Error] 2行目: タグの引数が空です。[TITLE]"}},
        {"empty last argument", {u"#title a,"}, {u"[Error] 1行目: タグの引数が空です。[TITLE]"}},
        {"every empty argument, before the tag is looked up",
         {u"#Foo ,"},
         {u"[Error] 1行目: タグの引数が空です。[FOO]", u"[Error] 1行目: タグの引数が空です。[FOO]"}},
        {"measure without rhythm", {u"#MEASURE 3"}, {u"[Error] 1行目: タグの引数が空です。[MEASURE]"}},
        {"tempo without value", {u"#changebpm 3"}, {u"[Error] 1行目: タグの引数が空です。[CHANGEBPM]"}},
        {"denominator", {u"#MEASURE 3,3/12"}, {u"[Error] 1行目: 分母は4,8,16,32,64のみが使用出来ます。[3/12]"}},
        {"zero numerator", {u"#MEASURE 3,0/4"}, {u"[Error] 1行目: 小節の長さは0以下に設定出来ません。[0/4]"}},
        {"missing denominator", {u"#MEASURE 3,3/"}, {u"[Error] 1行目: 小節の長さは0以下に設定出来ません。[3/0]"}},
        {"zero decimal", {u"#MEASURE 3,0"}, {u"[Error] 1行目: 小節の長さは0以下に設定出来ません。[0/1]"}},
        {"negative decimal", {u"#MEASURE 3,-0.5"}, {u"[Error] 1行目: 小節の長さは0以下に設定出来ません。[-1/2]"}},
        {"decimal that is no number",
         {u"#MEASURE 3,nan"},
         {u"[Error] 1行目: 小節の長さは0以下に設定出来ません。[0/1]"}},
        {"fractional index", {u"#MEASURE 2.5,3/4"}, {u"[Error] 1行目: 小節数に小数は使用できません。[2.5]"}},
        {"fractional negative index", {u"#MEASURE -0.5,3/4"}, {u"[Error] 1行目: 小節数に小数は使用できません。[-0.5]"}},
        {"indices outside the chart are skipped silently",
         {u"#MEASURE 999,3/4", u"#MEASURE -1,3/4", u"#MEASURE 1e300,3/4", u"#MEASURE inf,3/4", u"#MEASURE nan,3/4",
          u"#CHANGEBPM -1,120", u"#CHANGEBPM 999,120", u"#CHANGEBPM nan,120", u"#0,999:1", u"#0,99999999999:1"},
         {}},
        {"invalid note type", {u"#0,0:27:34"}, {u"[Error] 1行目: 無効なノートの種類です。[7]"}},
        {"song not found", {u"#SONG missing.ogg"}, {u"[Error] 1行目: 音源が見つかりません。[missing.ogg]"}},
        {"line too long", {tooLong + u"x"}, {u"[Error] 1行目: 文字列が長すぎます。"}},
        {"a line of 300 is read", {tooLong}, {}},
        {"other lines are ignored",
         {u"comment", u"#", u"#T", u"#1a,2:3", u"#0,0:", u"#0,0:12:3:4:5", u"# TITLE x", u"#0,0:1a"},
         {}},
    };
    for (const ErrorCase& c : cases)
    {
        // A new capture for each row, so a message logged by an earlier row cannot satisfy a later
        // one.
        LogCapture log;
        const Score score = ReadChart(c.lines);
        // Copied into an Array so that the whole lists are compared: an additional, missing or
        // reordered error fails the row.
        const Array<String> expected(c.errors.begin(), c.errors.end());
        EXPECT_EQ(score.errors, expected) << c.name;
        for (const StringView error : c.errors)
        {
            // The log is only searched for each expected error here, so other log lines do no
            // harm. The exact match between log and errors is checked in
            // ReadingIsLoggedAndErrorsKeepFileOrder.
            EXPECT_TRUE(log.contains(LogLevel::App, error)) << c.name;
        }
    }
}

// Lines for measures outside 0 to 998 are gathered into a count and the first line concerned,
// instead of giving one error each. This covers note lines, rhythms and tempo changes alike,
// including indices that are negative, infinite, not a number or too large for an int32.
TEST(ChartReader, LinesNamingMeasuresOutsideTheChartAreCountedFromTheFirst)
{
    LogCapture log;
    const Score score =
        ReadChart({u"#0,998:1", u"#TITLE x", u"#MEASURE 999,3/4", u"#0,999:1", u"#CHANGEBPM -1,120",
                   u"#CHANGEBPM nan,120", u"#MEASURE inf,3/4", u"#0,99999999999:1", u"#CHANGEBPM 998.5,90"});
    EXPECT_TRUE(score.errors.empty()) << "they are no reader errors";
    // The third to the eighth line are out of range, which makes six. The first and last lines
    // name measure 998 and the second is a header tag, so those three are not counted.
    EXPECT_EQ(score.outOfRange.count, 6);
    EXPECT_EQ(score.outOfRange.firstLine, 3);
    // Measures exist up to index 998, the highest one named in range, and the rejected indices add
    // none.
    EXPECT_EQ(score.measures.size(), 999u);
    // One tap from the first line and one tempo change from the last, which shows that reading
    // goes on after lines that are out of range.
    EXPECT_EQ(score.measures[998]->notes.size(), 2u) << "the lines in range are read";
    const String said = OutOfRangeLinesText(score.outOfRange);
    EXPECT_TRUE(said.startsWith(u"[Error] 3行目: ")) << said.narrow();
    EXPECT_TRUE(said.includes(u"6行")) << said.narrow();
    // The summary reaches the log at App level even though score.errors stays empty.
    EXPECT_TRUE(log.contains(LogLevel::App, said));

    // The counterpart: the highest valid index and a fractional tempo position leave the count at
    // 0.
    const Score inRange = ReadChart({u"#0,998:1", u"#MEASURE 998,3/4", u"#CHANGEBPM 0.5,90"});
    EXPECT_EQ(inRange.outOfRange.count, 0);
}

TEST(ChartReader, ReadingIsLoggedAndErrorsKeepFileOrder)
{
    LogCapture log;
    const Score score = ReadChart({u"#FOO 1", u"", u"#0,0:9", u"#MEASURE 1,3/5"});
    // ASSERT stops the test here on a wrong size, since the next checks index the array.
    ASSERT_EQ(score.errors.size(), 3u);
    EXPECT_TRUE(score.errors[0].startsWith(u"[Error] 1行目"));
    EXPECT_TRUE(score.errors[1].startsWith(u"[Error] 3行目"));
    EXPECT_TRUE(score.errors[2].startsWith(u"[Error] 4行目"));
    std::vector<String> logged;
    for (const LoggedLine& line : log.lines())
    {
        // Other levels are left out because the reader also logs its progress.
        if (line.level == LogLevel::App)
        {
            logged.push_back(line.text);
        }
    }
    // Equality, not a search: the App level must hold each error once, in file order, and nothing
    // else for this chart.
    EXPECT_EQ(logged, score.errors);
}

// Tags match in any letter case, after "#" or "@", and several spellings can fill one field. The
// last value wins: BeatMapper replaces AUTHOR, and the second TITLE replaces the first.
TEST(ChartReader, HeaderTags)
{
    const Score score = ReadChart({
        u"#TITLE Song A",
        u"@lyricist  two blanks",
        u"#Composer a,b",
        u"#AUTHOR first",
        u"#BeatMapper second",
        u"#TEMPO 150",
        u"#LV 12",
        u"#DIFFICULT hard",
        u"#OFFSET 1500",
        u"#BGMOFFSET 20",
        u"#MOVOFFSET 30",
        u"#LYRIC words",
        u"#BG back.png",
        u"#MUSICVOL 50",
        u"#SEVOL 050",
        u"#ATTRIBUTE fire",
        u"#BRIGHT 7",
        u"#TITLE\u3000全角",
    });
    EXPECT_TRUE(score.errors.empty());
    // The ideographic space U+3000 separates a tag from its argument just as a blank does.
    EXPECT_EQ(score.header.title, u"全角");
    // Only one blank is taken as the separator; the second belongs to the value.
    EXPECT_EQ(score.header.lyricist, u" two blanks");
    // The comma splits arguments and this tag uses the first, so "b" is dropped without an error.
    EXPECT_EQ(score.header.composer, u"a");
    EXPECT_EQ(score.header.mapper, u"second");
    EXPECT_EQ(score.header.bpm, u"150");
    EXPECT_EQ(score.header.level, u"12");
    EXPECT_EQ(score.header.difficulty, u"hard");
    EXPECT_EQ(score.header.songOffset, u"20");
    EXPECT_EQ(score.header.movieOffset, u"30");
    EXPECT_EQ(score.header.lyrics, u"words");
    EXPECT_EQ(score.header.background, u"back.png");
    EXPECT_EQ(score.header.attribute, u"fire");
    EXPECT_EQ(score.header.brightness, u"7");
    // The header keeps the text as written, while the score holds the number parsed from it.
    EXPECT_EQ(score.bpm, 150.0);
    // 1500 in the file becomes 1.5, a division by 1000.
    EXPECT_EQ(score.offset, 1.5);
    EXPECT_EQ(score.songVolume, 0.5);
    // A leading zero means octal: 050 is 40, and 40 / 100 gives 0.4. MUSICVOL 50 has no such zero
    // and gives 0.5.
    EXPECT_EQ(score.seVolume, 0.4);
}

// The reader passes the name to the finder unchanged, with its backslash and capitals, so matching
// names to files is the finder's work. The header keeps the written name and songPath takes the
// finder's answer.
TEST(ChartReader, SongIsLookedUpThroughTheFinderAndKeptAsWritten)
{
    String asked;
    const Score score = ReadChart({u"#MUSIC sub\\Song.OGG"},
                                  [&](const String& name)
                                  {
                                      asked = name;
                                      return String(u"/charts/sub/song.ogg");
                                  });
    EXPECT_TRUE(score.errors.empty());
    EXPECT_EQ(asked, u"sub\\Song.OGG");
    EXPECT_EQ(score.header.song, u"sub\\Song.OGG");
    EXPECT_EQ(score.songPath, u"/charts/sub/song.ogg");
}

// Rhythms may be fractions or decimals, and numbers may carry a hexadecimal or octal prefix:
// 0x10/010 reads as 16/8. Decimals become fractions without the limit on denominators, so 0.3 is
// kept as 3/10. Anything after the second number or the second argument is ignored.
TEST(ChartReader, Rhythms)
{
    const Score score = ReadChart({
        u"#MEASURE 3,3/4", u"#MEASURE 5.0,0.75", u"#MEAS 7,0x10/010", u"#MEA 9,7/8/9", u"#MEASURE 11,1.5,ignored",
        u"#MEASURE 13,0.3", u"#MEASURE 250,3/4",
        u"#MEASURE 20,3/12", // rejected: measure 20 keeps no rhythm
    });
    EXPECT_TRUE(score.errors.size() == 1);
    // Naming measure 250 creates all the measures before it, so there are 251.
    ASSERT_EQ(score.measures.size(), 251u);
    EXPECT_EQ(score.measures[3]->rhythm->toString(), u"3/4");
    // Measure 4 has no rhythm of its own and takes the length 3/4 from measure 3.
    EXPECT_EQ(score.measures[4]->length, 0.75);
    EXPECT_EQ(score.measures[5]->rhythm->toString(), u"3/4");
    EXPECT_EQ(score.measures[7]->rhythm->toString(), u"16/8");
    EXPECT_EQ(score.measures[9]->rhythm->toString(), u"7/8");
    EXPECT_EQ(score.measures[11]->rhythm->toString(), u"3/2");
    EXPECT_EQ(score.measures[13]->rhythm->toString(), u"3/10");
    EXPECT_EQ(score.measures[14]->length, 0.3);
    // The measure exists because a later index was named, but the rejected 3/12 leaves its rhythm
    // empty.
    EXPECT_FALSE(score.measures[20]->rhythm);
}

// The whole part of the position picks the measure and the fraction times 768 gives the tick. For
// 120.333 that is 255.744, rounded to 256, where truncation would give 255. For 5.9999999 it
// rounds to 768, one past the last tick, and is held at 767 instead of moving into measure 6.
TEST(ChartReader, TempoChangesRoundToTheNearestTick)
{
    const Score score = ReadChart({
        u"#CHANGEBPM 2.5,150",
        u"#ChangeTempo 120.333,180.5",
        u"#CHANGEBPM 0,120,ignored",
        u"#CHANGEBPM 5.9999999,60", // rounds to the measure's end: its last tick
        u"#CHANGEBPM 7,-30",
    });
    EXPECT_TRUE(score.errors.empty());
    const auto at = [&](std::size_t measure) { return Records(*score.measures[measure]); };
    EXPECT_EQ(at(2), (Array<NoteRecord>{{true, 384, 0, 0, 0, 0, 150.0}}));
    EXPECT_EQ(at(120), (Array<NoteRecord>{{true, 256, 0, 0, 0, 0, 180.5}}));
    EXPECT_EQ(at(0), (Array<NoteRecord>{{true, 0, 0, 0, 0, 0, 120.0}}));
    EXPECT_EQ(at(5), (Array<NoteRecord>{{true, 767, 0, 0, 0, 0, 60.0}}));
    EXPECT_EQ(at(7), (Array<NoteRecord>{{true, 0, 0, 0, 0, 0, -30.0}}));
}

TEST(ChartReader, NoteLines)
{
    // The Score is a temporary that lives until the end of the return statement; Records copies
    // plain values out of it before it goes.
    const auto notes = [](std::initializer_list<StringView> lines, std::size_t measure)
    { return Records(*ReadChart(lines).measures[measure]); };
    // {tempo, tick, type, channel, startLane, endLane, bpm}
    const Array<NoteRecord> taps = {{false, 0, 2, 0, 2, 2, 0}, {false, 576, 2, 0, 2, 2, 0}};
    // Four slots share 768 ticks, so the notes in slots 0 and 3 fall on ticks 0 and 576. Lane
    // digits count from 1 in the file and from 0 in the note, which turns digit 3 into lane 2.
    // Lane 2 is also the default when the digits are left out.
    EXPECT_EQ(notes({u"#0,3:2002:33:33"}, 3), taps);
    EXPECT_EQ(notes({u"#0,3:2002"}, 3), taps);
    EXPECT_EQ(notes({u"#000,0003:2002:"}, 3), taps);
    EXPECT_EQ(notes({u"#1,0:1111:12:34"}, 0), (Array<NoteRecord>{{false, 0, 1, 1, 0, 2, 0},
                                                                 {false, 192, 1, 1, 1, 3, 0},
                                                                 {false, 384, 1, 1, -1, -1, 0},
                                                                 {false, 576, 1, 1, -1, -1, 0}}));
    // An invalid type takes its start digit.
    EXPECT_EQ(notes({u"#0,0:27:34"}, 0), (Array<NoteRecord>{{false, 0, 2, 0, 2, 2, 0}}));
    // Empty starts, ends given; a short ends string reads 0 for the rest.
    EXPECT_EQ(notes({u"#1,3:2002::44"}, 3),
              (Array<NoteRecord>{{false, 0, 2, 1, 2, 3, 0}, {false, 576, 2, 1, 2, 3, 0}}));
    EXPECT_EQ(notes({u"#1,3:2002::4"}, 3),
              (Array<NoteRecord>{{false, 0, 2, 1, 2, 3, 0}, {false, 576, 2, 1, 2, -1, 0}}));
    // Lines of one channel and measure add up; ticks follow the measure's length.
    EXPECT_EQ(notes({u"#0,1:5:9:9", u"#MEASURE 1,3/4", u"#99999999999,1:02"}, 1),
              (Array<NoteRecord>{{false, 0, 5, 0, 8, 8, 0}, {false, 288, 2, 2147483647, 2, 2, 0}}));
    // Ticks follow rhythms read after the notes: the measure's own, or one
    // that an earlier measure hands on, also between lines of the measure.
    const Array<NoteRecord> halfOfThreeFour = {{false, 288, 2, 0, 2, 2, 0}};
    // A 3/4 measure has 576 ticks, so the second of two slots starts at 288. With the default
    // length it would be 384.
    EXPECT_EQ(notes({u"#0,2:02", u"#MEASURE 2,3/4"}, 2), halfOfThreeFour);
    EXPECT_EQ(notes({u"#0,5:02", u"#MEASURE 3,3/4"}, 5), halfOfThreeFour);
    EXPECT_EQ(notes({u"#0,5:02", u"#MEASURE 3,3/4", u"#0,5:0002"}, 5),
              (Array<NoteRecord>{{false, 288, 2, 0, 2, 2, 0}, {false, 432, 2, 0, 2, 2, 0}}));
    // The rhythm of measure 4 comes between measures 3 and 5 and takes over, so the note falls on
    // half of 768 again.
    EXPECT_EQ(notes({u"#MEASURE 3,3/4", u"#0,5:02", u"#MEASURE 4,4/4"}, 5),
              (Array<NoteRecord>{{false, 384, 2, 0, 2, 2, 0}}));
    // Lines of one slot count in measures of different lengths, in turn.
    const Score turns =
        ReadChart({u"#MEASURE 1,3/4", u"#MEASURE 2,4/4", u"#0,0:0100", u"#0,1:0100", u"#0,2:0100", u"#1,1:0010"});
    // Slot 1 of 4 is tick 192 in a measure of 768 ticks but 144 in the 3/4 measure between them,
    // so a length kept from the line before would show up here.
    EXPECT_EQ(Records(*turns.measures[0]), (Array<NoteRecord>{{false, 192, 1, 0, 2, 2, 0}}));
    EXPECT_EQ(Records(*turns.measures[1]),
              (Array<NoteRecord>{{false, 144, 1, 0, 2, 2, 0}, {false, 288, 1, 1, 2, 2, 0}}));
    EXPECT_EQ(Records(*turns.measures[2]), (Array<NoteRecord>{{false, 192, 1, 0, 2, 2, 0}}));
    // Between ticks: truncated; on them: exact.
    EXPECT_EQ(notes({u"#0,0:0010000000"}, 0), (Array<NoteRecord>{{false, 153, 1, 0, 2, 2, 0}}));
    // Slot 25 of 36 in 576 ticks is exactly 400. A result a little below that from inexact
    // arithmetic would be truncated to 399.
    EXPECT_EQ(notes({u"#MEASURE 0,3/4", u"#0,0:" + String(25, u'0') + u"2" + String(10, u'0')}, 0),
              (Array<NoteRecord>{{false, 400, 2, 0, 2, 2, 0}}));
}

// The slots of a line are looked through 64 at a time: notes on either side
// of each such boundary keep their ticks, and their lane digits in order,
// also past an invalid type.
TEST(ChartReader, LongNoteLinesKeepEveryNoteInSlotOrder)
{
    String types(192, u'0');
    const std::size_t slots[] = {0, 63, 64, 100, 127, 128, 191};
    for (const std::size_t slot : slots)
    {
        types[slot] = u'4';
    }
    // Overwrites one of the marked slots with an invalid type. Its digits, 4 in both lists, are
    // used up, so slot 127 takes start digit 5 and end digit 3, which are lanes 4 and 2.
    types[100] = u'8';
    const Score score = ReadChart({u"#3,7:" + types + u":1234567:7654321"});
    EXPECT_EQ(score.errors, (Array<String>{u"[Error] 1行目: 無効なノートの種類です。[8]"}));
    // {tempo, tick, type, channel, startLane, endLane, bpm}; 4 ticks a slot.
    EXPECT_EQ(Records(*score.measures[7]), (Array<NoteRecord>{{false, 0, 4, 3, 0, 6, 0},
                                                              {false, 252, 4, 3, 1, 5, 0},
                                                              {false, 256, 4, 3, 2, 4, 0},
                                                              {false, 508, 4, 3, 4, 2, 0},
                                                              {false, 512, 4, 3, 5, 1, 0},
                                                              {false, 764, 4, 3, 6, 0, 0}}));
}
