/*
 * Checks how a score becomes chart text: the tests build a Score in memory or read one, turn it
 * into lines with WriteChartLines or Score::save, and compare these with literal text or with what
 * the reader makes of them. Body drops the header so that note tests see note lines alone, and
 * Reread runs the round trip. A measure of length 1.0 has 768 ticks, and a note line splits its
 * measure into as many equal slots as it has type digits. Where a test sets a rhythm,
 * updateMeasureLengths has to follow, since notes are placed by the measure's length.
 */
#include "app/chart/ChartWriter.hpp"

#include "tests/chart/ChartTestSupport.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace sorv;
using namespace sorv::test;

namespace {

std::shared_ptr<PlayableNote> Tap(int32 tick, int32 lane = 2, int32 channel = 0)
{
    return std::make_shared<PlayableNote>(tick, lane, lane, channel, NoteType::Tap);
}

// The note lines of the chart (everything after the header's empty line).
Array<String> Body(const Score& score)
{
    const Array<String> lines = WriteChartLines(score);
    // The empty line ends the header even when no header field is set, so a bare Score has it too.
    // Without it, blank + 1 would step past the end of the array.
    const auto blank = std::find(lines.begin(), lines.end(), String());
    return Array<String>(blank + 1, lines.end());
}

Score MeasureWith(int32 index, std::initializer_list<std::shared_ptr<Note>> notes, double length = 1.0)
{
    Score score;
    // The measure has to exist before it is indexed. EXPECT is used because the ASSERT macros
    // return void and cannot stand in a function that returns a Score.
    EXPECT_TRUE(score.ensureMeasure(index));
    // Only the length is set, no rhythm, so the chart gets no #Measure line. A caller that sets a
    // rhythm replaces this length through updateMeasureLengths.
    score.measures[static_cast<std::size_t>(index)]->length = length;
    for (const auto& note : notes)
    {
        score.measures[static_cast<std::size_t>(index)]->notes.push_back(note);
    }
    return score;
}

Score Reread(const Score& score)
{
    return ReadChartLines(WriteChartLines(score));
}

} // namespace

TEST(ChartWriter, NewChartIsOneEmptyLine)
{
    EXPECT_EQ(WriteChartLines(Score()), Array<String>{String()});
}

TEST(ChartWriter, SampleChart)
{
    Score score;
    score.header.title = u"Sample";
    score.header.song = u"song.ogg";
    score.header.bpm = u"150";
    score.measures[0]->notes.push_back(Tap(0));
    score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(384, 3, 4, 0, NoteType::FlickRight));
    score.measures[1]->rhythm = std::make_shared<Rhythm>(3, 4);
    score.measures[1]->notes.push_back(std::make_shared<ChangeTempo>(0, 180.0));
    score.updateMeasureLengths();
    // Ticks 0 and 384 of 768 are the halves of measure 0, hence two slots: 23 are the types, 34
    // the first lanes 2 and 3 plus one, 35 the second lanes 2 and 4 plus one.
    const Array<String> expected = {u"#Title Sample", u"#Song song.ogg", u"#Bpm 150",        u"",
                                    u"#0,0:23:34:35", u"#Measure 1,3/4", u"#ChangeBPM 1,180"};
    EXPECT_EQ(WriteChartLines(score), expected);
}

TEST(ChartWriter, EveryHeaderFieldInOrderOnOneLineEach)
{
    Score score;
    for (const ScoreHeader::Field& field : ScoreHeader::Fields())
    {
        score.header.*field.member = u"v";
    }
    const Array<String> lines = WriteChartLines(score);
    const Array<String> expected = {
        u"#Title v",  u"#Lyricist v",   u"#Composer v", u"#Mapper v",     u"#Background v",  u"#Song v",
        u"#Lyrics v", u"#Bpm v",        u"#Offset v",   u"#SongOffset v", u"#MovieOffset v", u"#Difficulty v",
        u"#Level v",  u"#SongVolume v", u"#SEVolume v", u"#Attribute v",  u"#Brightness v",  u""};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ReadChartLines(lines).header, score.header);
}

// A line holds at most 300 units. The value's 296 just fit behind the four of "#BG " or "#LV ",
// while "#Background " would make 308 and "#Level " 303, so the writer falls back to the short tag
// instead of cutting the value.
TEST(ChartWriter, LongHeaderValueTakesTheShortTagThatFits)
{
    const String background(296, u'b');
    const Score score = ReadChart({u"#BG " + background, u"#LV " + String(296, u'9')});
    ASSERT_TRUE(score.errors.empty());
    ChartLoss leftOut;
    const Array<String> lines = WriteChartLines(score, leftOut);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"#BG " + background);
    EXPECT_EQ(lines[1], u"#LV " + String(296, u'9'));
    EXPECT_EQ(ReadChartLines(lines).header, score.header);
    EXPECT_TRUE(leftOut.none());
}

// Header text a tag line cannot hold is written as far as it reads back
// (the reader keeps a tag's first argument, one line of 300 units), and
// the save says it is not whole.
TEST(ChartWriter, HeaderTextTheFileCannotHoldIsCutAndCounted)
{
    const String emoji = u"\U0001F600";
    // "#Title " takes 7 of the 300 units and leaves 293: of 294 letters one is lost, and 292
    // letters plus the emoji's two units need 294, so the emoji goes whole rather than as half a
    // pair. Line breaks and the null character are taken out and the text around them joined,
    // while a comma ends the value; with nothing before it there is no title line.
    const struct
    {
        const char* what;
        String title;
        // The title line written; empty: none.
        String line;
    } cases[] = {
        {"a comma", u"Hello, World", u"#Title Hello"},
        {"an empty argument", u"a,,b", u"#Title a"},
        {"a comma first", u",x", u""},
        {"line breaks", String(u"line one\r\nline two\u2028three") + String(1, u'\0'), u"#Title line oneline twothree"},
        {"one unit too long", String(294, u't'), u"#Title " + String(293, u't')},
        {"a character across the limit", String(292, u't') + emoji, u"#Title " + String(292, u't')},
    };
    const std::filesystem::path folder = NewScratchFolder();
    for (const auto& c : cases)
    {
        Score score;
        score.header.title = c.title;
        score.header.composer = u"kept";
        LogCapture log;
        const SaveResult saved = score.save(PathText(folder / "chart.txt"));
        EXPECT_TRUE(saved.written) << c.what;
        // The result converts to false although the file was written, because the title was cut.
        EXPECT_FALSE(saved) << c.what << ": not whole";
        EXPECT_EQ(saved.leftOut, (ChartLoss{0, 0, 1})) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::App, u"ヘッダの値はファイルに書ける部分だけが保存されます。")) << c.what;

        const Array<String> lines = WriteChartLines(score);
        Array<String> expected = {u"#Composer kept", u""};
        if (!c.line.isEmpty())
        {
            expected.insert(expected.begin(), c.line);
        }
        EXPECT_EQ(lines, expected) << c.what;
        const Score read(PathText(folder / "chart.txt"));
        EXPECT_TRUE(read.errors.empty()) << c.what;
        EXPECT_EQ(u"#Title " + read.header.title, c.line.isEmpty() ? String(u"#Title ") : c.line) << c.what;
        EXPECT_EQ(read.header.composer, u"kept") << c.what;
    }
}

// A line takes the fewest slots that put its notes on their ticks. Taps at 0 and 576 of 768 need
// steps of 192, hence four slots, 2002; a tap at 96 in a 3/4 measure of 576 ticks is slot 1 of 6.
// The lane groups hold one digit per note, not per slot. A digit is the lane plus one, so -1 to 8
// give 0 to 9, and lanes 9 and -2 fall outside and give 0.
TEST(ChartWriter, CoarsestGridOfEachLine)
{
    struct Case
    {
        const char* name;
        Score score;
        Array<String> lines;
    } cases[] = {
        {"two taps", MeasureWith(3, {Tap(0), Tap(576)}), {u"#0,3:2002:33:33"}},
        {"one tap at 0", MeasureWith(3, {Tap(0)}), {u"#0,3:2:3:3"}},
        {"triplets", MeasureWith(3, {Tap(0), Tap(256), Tap(512)}), {u"#0,3:222:333:333"}},
        {"3/4 tap at 96", MeasureWith(3, {Tap(96)}, 0.75), {u"#0,3:020000:3:3"}},
        {"slot order, lanes written 1-based",
         MeasureWith(0, {std::make_shared<PlayableNote>(384, -1, 8, 7, NoteType::Slide),
                         std::make_shared<PlayableNote>(0, 0, 4, 7, NoteType::Long)}),
         {u"#7,0:45:10:59"}},
        {"a lane one digit cannot hold is written as missing",
         MeasureWith(0, {std::make_shared<PlayableNote>(0, 9, -2, 0, NoteType::Tap)}),
         {u"#0,0:2:0:0"}},
        {"same tick twice: a second line; the next tick joins the first",
         MeasureWith(0, {Tap(0, 1), Tap(0, 2), Tap(384, 3)}),
         {u"#0,0:22:24:24", u"#0,0:2:3:3"}},
        {"one line per channel, in order of their first notes",
         MeasureWith(0, {Tap(192, 2, 1), Tap(192, 2, 0), Tap(0, 2, 1)}),
         {u"#1,0:2200:33:33", u"#0,0:0200:3:3"}},
        {"a note past the measure's end falls on no slot", MeasureWith(0, {Tap(576), Tap(0)}, 0.75), {u"#0,0:2:3:3"}},
    };
    for (Case& c : cases)
    {
        EXPECT_EQ(Body(c.score), c.lines) << c.name;
    }
}

TEST(ChartWriter, TempoLines)
{
    Score score;
    score.measures[2]->notes.push_back(std::make_shared<ChangeTempo>(384, 150.0));
    score.measures[12]->notes.push_back(std::make_shared<ChangeTempo>(256, 180.5));
    score.measures[120]->notes.push_back(std::make_shared<ChangeTempo>(256, 120.0));
    score.measures[121]->notes.push_back(std::make_shared<ChangeTempo>(0, 123.456789));
    score.measures[122]->notes.push_back(std::make_shared<ChangeTempo>(0, 1.0 / 3.0));
    score.measures[123]->notes.push_back(std::make_shared<ChangeTempo>(0, 1e20));
    // A position is the measure plus its tick over 768, so tick 384 of measure 2 is 2.5. The
    // fraction is shortened: 256 of 768 becomes .3333 in measure 12 and .333 in measure 120, where
    // .333 of 768 is 255.744 and has to read back as 256. The tempo is not cut this way, as the
    // sixteen digits of 1/3 show.
    const Array<String> expected = {
        u"#ChangeBPM 2.5,150",        u"#ChangeBPM 12.3333,180.5",          u"#ChangeBPM 120.333,120",
        u"#ChangeBPM 121,123.456789", u"#ChangeBPM 122,0.3333333333333333", u"#ChangeBPM 123,1e+20"};
    EXPECT_EQ(Body(score), expected);
    const Score reread = ReadChartLines(WriteChartLines(score));
    for (const std::size_t measure : {2, 12, 120, 121, 122, 123})
    {
        EXPECT_EQ(Records(*reread.measures[measure]), Records(*score.measures[measure])) << measure;
    }
}

// Three decimals behind a measure such as 998 move in steps of 0.001, less than the 1/768 (about
// 0.0013) between two ticks, so neighbouring ticks can still be told apart.
TEST(ChartWriter, TempoPositionsReadBackToEveryTick)
{
    Score score;
    ASSERT_TRUE(score.ensureMeasure(998));
    for (const std::size_t measure : {0, 1, 9, 10, 99, 100, 101, 500, 997, 998})
    {
        for (int32 tick = 0; tick < 768; ++tick)
        {
            score.measures[measure]->notes.push_back(std::make_shared<ChangeTempo>(tick, 100.0 + tick));
        }
    }
    const Score reread = Reread(score);
    for (std::size_t measure = 0; measure < score.measures.size(); ++measure)
    {
        ASSERT_EQ(Records(*reread.measures[measure]), Records(*score.measures[measure])) << measure;
    }
}

// A chart built by a program may hold what the file cannot (the editor
// places nothing of the kind): the save writes the rest, counts what it left
// out and does not report success.
TEST(ChartWriter, ASaveThatLeavesSomethingOutSaysWhat)
{
    const auto tempo = [](int32 tick) { return std::make_shared<ChangeTempo>(tick, 90.0); };
    struct Case
    {
        const char* what;
        Rhythm rhythm;
        std::shared_ptr<Note> item;
        ChartLoss leftOut;
        const char16_t* logged;
    };
    // The fraction in a tempo's position has to stay below 1, so a tempo can be written at ticks 0
    // to 767 only, even in a longer measure: 5/4 has 960 ticks, but tick 768 of measure 4 would be
    // position 5, the start of the next measure. Taps are bound by their measure's own length
    // instead.
    const Case cases[] = {
        {"5/4, tempo at 767", {5, 4}, tempo(767), {}, nullptr},
        {"5/4, tempo at 768", {5, 4}, tempo(768), {0, 1}, u"小節 4 の tick 768 のテンポ変更"},
        {"9/8, tempo at 767", {9, 8}, tempo(767), {}, nullptr},
        {"9/8, tempo at 768", {9, 8}, tempo(768), {0, 1}, u"小節 4 の tick 768 のテンポ変更"},
        {"8/4, tempo at 767", {8, 4}, tempo(767), {}, nullptr},
        {"8/4, tempo at 768", {8, 4}, tempo(768), {0, 1}, u"小節 4 の tick 768 のテンポ変更"},
        {"8/4, tempo at 1000", {8, 4}, tempo(1000), {0, 1}, u"小節 4 の tick 1000 のテンポ変更"},
        {"4/4, a tap past the end", {4, 4}, Tap(800), {1, 0}, u"小節 4 のノーツ (チャンネル 0, tick 800)"},
        // Tick 1520 of 1524 needs at least 381 slots.
        {"127/64, a tap on no line", {127, 64}, Tap(1520), {1, 0}, u"小節 4 のノーツ (チャンネル 0, tick 1520)"},
    };
    const std::filesystem::path folder = NewScratchFolder();
    for (const Case& c : cases)
    {
        // The tempo at 0 and the tap at 12 can be written in each case and show that the rest is
        // kept. The item under test goes last, where pop_back below finds it.
        Score score = MeasureWith(4, {std::make_shared<ChangeTempo>(0, 91.0), Tap(12), c.item});
        score.measures[4]->rhythm = std::make_shared<Rhythm>(c.rhythm);
        score.updateMeasureLengths();
        const String path = PathText(folder / (std::to_string(&c - cases) + ".txt"));
        LogCapture log;
        const SaveResult saved = score.save(path);

        EXPECT_EQ(static_cast<bool>(saved), c.leftOut.none()) << c.what;
        EXPECT_TRUE(saved.written) << c.what << ": the rest is kept";
        EXPECT_EQ(saved.leftOut.notes, c.leftOut.notes) << c.what;
        EXPECT_EQ(saved.leftOut.tempoChanges, c.leftOut.tempoChanges) << c.what;
        if (c.logged)
        {
            EXPECT_TRUE(log.contains(LogLevel::App, c.logged)) << c.what;
        }
        Array<NoteRecord> expected = Records(*score.measures[4]);
        if (!c.leftOut.none())
        {
            // Has to come before the sort, while the item left out is still the last one.
            expected.pop_back();
        }
        Array<NoteRecord> read = Records(*Score(path).measures.at(4));
        std::sort(expected.begin(), expected.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, expected) << c.what;
    }
}

// Denominators 1 and 2 are widened to 4, so 3/2 is written 6/4 and 5/1 is 20/4, while 10, 20 and
// 128 have no such form and turn into decimals.
TEST(ChartWriter, RhythmsReadBackToTheSameLength)
{
    struct Case
    {
        Rhythm rhythm;
        const char16_t* text;
    } cases[] = {
        {{3, 4}, u"3/4"},
        {{13, 64}, u"13/64"},
        {{128, 64}, u"128/64"},
        {{1, 1}, u"4/4"},
        {{3, 2}, u"6/4"},
        {{1, 2}, u"2/4"},
        {{5, 1}, u"20/4"},
        {{3, 10}, u"0.3"},
        {{3, 20}, u"0.15"},
        {{1, 128}, u"0.0078125"},
        {{123456789, 1000000000}, u"0.123456789"},
        // No allowed form fits in 32 bits.
        {{2147483647, 1}, u"2147483647"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RhythmText(c.rhythm), c.text);
        Score score;
        score.measures[1]->rhythm = std::make_shared<Rhythm>(c.rhythm);
        score.updateMeasureLengths();
        const Score reread = Reread(score);
        EXPECT_TRUE(reread.errors.empty()) << String(c.text).narrow();
        // Exact equality is meant: the text has to carry enough digits for the reader to arrive at
        // the same value, as with 0.123456789.
        EXPECT_EQ(reread.measures[1]->length, score.measures[1]->length) << String(c.text).narrow();
    }
}

TEST(ChartWriter, LargeGroupsBecomeSeveralLinesWithinTheLimit)
{
    // Every fourth tick of a 4/4 measure on one channel: one line would need
    // 192 slots and 384 lane digits.
    Score score;
    ASSERT_TRUE(score.ensureMeasure(998));
    for (int32 tick = 0; tick < 768; tick += 4)
    {
        // The long channel number adds to the pressure: "#123456,998:" uses 12 of the 300 units
        // before the first slot. The varying lanes make a digit given to the wrong note show up.
        score.measures[998]->notes.push_back(Tap(tick, tick % 5, 123456));
    }
    const Array<String> lines = Body(score);
    EXPECT_GT(lines.size(), 1u);
    for (const String& line : lines)
    {
        EXPECT_LE(line.size(), 300u);
        EXPECT_TRUE(line.startsWith(u"#123456,998:"));
    }
    Score reread = ReadChartLines(WriteChartLines(score));
    EXPECT_TRUE(reread.errors.empty());
    Array<NoteRecord> written = Records(*score.measures[998]);
    Array<NoteRecord> read = Records(*reread.measures[998]);
    std::sort(written.begin(), written.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, written);
}

TEST(ChartWriter, TicksNoDivisorGridHoldsGetTheCoarsestGridThatReadsBack)
{
    // Slots 2, 4 and 6 of 10 in 4/4 are ticks 153, 307 and 460; together they
    // would need all 768 ticks as slots, but five slots read back to them.
    const Score score = ReadChart({u"#0,0:0010101000"});
    ASSERT_EQ(
        Records(*score.measures[0]),
        (Array<NoteRecord>{{false, 153, 1, 0, 2, 2, 0}, {false, 307, 1, 0, 2, 2, 0}, {false, 460, 1, 0, 2, 2, 0}}));
    const Array<String> expected = {u"#0,0:01110:333:333"};
    EXPECT_EQ(Body(score), expected);
    EXPECT_EQ(Records(*Reread(score).measures[0]), Records(*score.measures[0]));
}

TEST(ChartWriter, NoteThatNoLineCanHoldIsReportedNotWrittenWrong)
{
    // Tick 1520 of a 127/64 measure (1524 ticks) needs at least 381 slots.
    LogCapture log;
    Score score = MeasureWith(2, {Tap(1520), Tap(12)});
    score.measures[2]->rhythm = std::make_shared<Rhythm>(127, 64);
    score.updateMeasureLengths();
    const Array<String> lines = Body(score);
    // The rhythm's line and one note line. The latter is checked by reading it back, which leaves
    // the choice of grid open.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"#Measure 2,127/64");
    EXPECT_EQ(Records(*Reread(score).measures[2]), (Array<NoteRecord>{{false, 12, 2, 0, 2, 2, 0}}));
    EXPECT_TRUE(log.contains(LogLevel::App, u"小節 2 のノーツ (チャンネル 0, tick 1520)"));
}

// 0.001 of 768 ticks is 0.768, less than one, yet tick 0 has to count as inside the measure or
// both notes would be dropped as past its end. The second slot of 20 is empty, so one slot is
// enough when written.
TEST(ChartWriter, MeasureShorterThanATickKeepsItsNotesAtTickZero)
{
    const Score score = ReadChart({u"#MEASURE 0,0.001", u"#0,0:20:4:4", u"#1,0:3"});
    ASSERT_EQ(score.measures[0]->length, 0.001);
    const Array<String> expected = {u"#Measure 0,0.001", u"#0,0:2:4:4", u"#1,0:3:3:3"};
    EXPECT_EQ(Body(score), expected);
    EXPECT_EQ(Records(*Reread(score).measures[0]), Records(*score.measures[0]));
}
