/*
 * Parses MIDI files built byte by byte in memory and checks what the reader makes of them: whether
 * it accepts them, which events it gives and what it logs. The tables cover refused files, odd but
 * accepted ones, fixed meta event lengths and forged lengths; the single tests cover merging,
 * deltas, running status and system messages. A LogCapture must stand before the ParsedMidi whose
 * lines it is to catch, since the parse is over once that object is constructed.
 */
#include "tests/midi/MidiParse.hpp"

#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sorv::test {

namespace {

using namespace midi;

// These are compared with the log as whole strings, so a changed message in the reader needs the
// same change here.
constexpr const char16_t* BadTrack = u"MIDI ファイルに不正なトラックが存在します。";
constexpr const char16_t* BadDivision = u"MIDI ファイルの分解能が不正です。";
constexpr const char16_t* BadStatus = u"MIDI ファイルのステータスバイトが不正です。";
constexpr const char16_t* BadMeta = u"MIDI ファイルに不正なメタイベントがあります。";
constexpr const char16_t* BadFixedLength = u"MIDI ファイルの固定長メタイベントのデータ長が不正です。";

// A format 0 file of one track at 480 ticks a quarter. No End of Track is added: callers pass it
// themselves, which lets a case leave it out.
Bytes OneTrack(std::initializer_list<Bytes> events)
{
    Bytes file = Header(0, 1, 480);
    Append(file, Track(events));
    return file;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct RefusedFile
{
    const char* name;
    Bytes bytes;
    // The lines in order: (level, text).
    std::vector<std::pair<LogLevel, const char16_t*>> lines;
};

class RefusedFiles : public ::testing::TestWithParam<RefusedFile>
{
};

TEST_P(RefusedFiles, FailWithTheirLines)
{
    LogCapture log;
    const ParsedMidi parsed(GetParam().bytes);
    EXPECT_FALSE(parsed.ok);
    const std::vector<LoggedLine> lines = log.lines();
    // An exact count: an empty list demands a refusal without a line. It is an ASSERT so that the
    // loop does not index past the shorter list.
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].level, GetParam().lines[i].first);
        EXPECT_EQ(lines[i].text, String(GetParam().lines[i].second));
    }
}

Bytes Riff()
{
    Bytes file = Header(0, 0, 480);
    file[0] = 'R';
    file[1] = 'I';
    file[2] = 'F';
    file[3] = 'F';
    return file;
}

Bytes CutHeader()
{
    Bytes file = Header(0, 1, 480);
    // The header is 14 bytes, 8 of tag and length and 6 of fields, so keeping 12 cuts off the
    // division at its end.
    file.resize(12);
    return file;
}

Bytes CutInsideTheChunk()
{
    // The chunk says 4 bytes; its End of Track lies beyond them.
    Bytes file = Header(0, 1, 480);
    // One note-on fills the 4 bytes: 0, 0x90, 60, 100. The file does hold that many, so the length
    // binds and the reader must not go on to the End of Track.
    Append(file, Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0x90, 60, 100, 0, 0xFF, 0x2F, 0});
    return file;
}

Bytes CutFile()
{
    Bytes file = OneTrack({Event(0, {0x90, 60, 100}), EndOfTrack()});
    // Leaves 0x00 0xFF of the End of Track, while the chunk still claims its full length.
    file.resize(file.size() - 2);
    return file;
}

// A fault in an event logs a warning for the event and then the failure of its track; a missing
// End of Track logs the failure alone. 0xE700 is a division in SMPTE form: the high byte 0xE7 is
// -25, for 25 frames a second, and the low byte gives 0 ticks a frame. The data byte 60 comes
// first in its track, with no running status to use.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFiles,
    ::testing::Values(
        RefusedFile{"HeaderLengthSeven", Header(0, 0, 480, 7), {}}, RefusedFile{"Riff", Riff(), {}},
        RefusedFile{"CutHeader", CutHeader(), {{LogLevel::Fail, BadDivision}}},
        // Decision: a division of 0 (or SMPTE without ticks) gives no time at all.
        RefusedFile{"DivisionZero", File(0, 0, {Track({EndOfTrack()})}), {{LogLevel::Fail, BadDivision}}},
        RefusedFile{"SmpteWithoutTicks", File(0, 0xE700, {Track({EndOfTrack()})}), {{LogLevel::Fail, BadDivision}}},
        RefusedFile{"DataBeforeAnyStatus",
                    OneTrack({Event(0, {60, 100}), EndOfTrack()}),
                    {{LogLevel::Warning, BadStatus}, {LogLevel::Fail, BadTrack}}},
        RefusedFile{"MetaTypeNotInTheTable",
                    OneTrack({Event(0, {0xFF, 0x0A, 0}), EndOfTrack()}),
                    {{LogLevel::Warning, BadMeta}, {LogLevel::Fail, BadTrack}}},
        RefusedFile{"MetaTypeWithTheTopBit",
                    OneTrack({Event(0, {0xFF, 0x81, 0}), EndOfTrack()}),
                    {{LogLevel::Warning, BadMeta}, {LogLevel::Fail, BadTrack}}},
        RefusedFile{"KeySignatureOfThreeBytes",
                    OneTrack({Event(0, {0xFF, 0x59, 3, 0, 0, 0}), EndOfTrack()}),
                    {{LogLevel::Warning, BadFixedLength}, {LogLevel::Fail, BadTrack}}},
        RefusedFile{"TrackWithoutEndOfTrack", OneTrack({Event(0, {0x90, 60, 100})}), {{LogLevel::Fail, BadTrack}}},
        RefusedFile{"CutInsideTheChunk", CutInsideTheChunk(), {{LogLevel::Fail, BadTrack}}},
        RefusedFile{"CutFile", CutFile(), {{LogLevel::Fail, BadTrack}}}),
    [](const ::testing::TestParamInfo<RefusedFile>& info) { return info.param.name; });

// Files the reader takes as the MIDI file standard allows them: other chunk
// types are passed over, a track ends at its length whatever follows its End
// of Track there, and a header that counts more tracks than the file holds
// gets the tracks that are there.
struct TakenFile
{
    const char* name;
    Bytes bytes;
    // The note numbers of the played sequence, in order.
    std::vector<uint8> notes;
    std::vector<std::pair<LogLevel, std::u16string>> lines;
};

class TakenFiles : public ::testing::TestWithParam<TakenFile>
{
};

TEST_P(TakenFiles, ReadTheirTracks)
{
    LogCapture log;
    const ParsedMidi parsed(GetParam().bytes);
    ASSERT_TRUE(parsed.ok);
    std::vector<uint8> notes;
    for (const MidiEvent* e : parsed.events())
    {
        if ((e->status & 0xF0) == 0x90)
        {
            notes.push_back(e->data1);
        }
    }
    EXPECT_EQ(notes, GetParam().notes);
    const std::vector<LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].level, GetParam().lines[i].first);
        EXPECT_EQ(lines[i].text, String(GetParam().lines[i].second));
    }
}

Bytes Note(uint8 note)
{
    // Delta 0 puts every such note on the same tick, so the order of the notes shows the order of
    // the tracks.
    return Event(0, {0x90, note, 100});
}

// A chunk of another type whose body would read as a bad track.
const Bytes OtherChunk{'X', 'f', 'I', 'H', 0, 0, 0, 5, 'M', 'T', 'r', 'k', 0xFF};

// tracks goes into the header as given and is not checked against chunks, so that a header can
// promise more than there is.
Bytes WithChunks(uint16 format, uint16 tracks, std::initializer_list<Bytes> chunks)
{
    Bytes file = Header(format, tracks, 480);
    for (const Bytes& chunk : chunks)
    {
        Append(file, chunk);
    }
    return file;
}

// OtherChunk must be passed over by its length, for its body begins with MTrk. The bytes after an
// End of Track lie within the chunk's length and would read as a note-on for 64, which must not
// appear. The last case has a chunk that claims 256 bytes and holds 1: the search ends there with
// one track of the two counted, and the file still loads with a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakenFiles,
    ::testing::Values(
        TakenFile{
            "OtherChunkBeforeTheTrack", WithChunks(0, 1, {OtherChunk, Track({Note(60), EndOfTrack()})}), {60}, {}},
        TakenFile{"OtherChunkBetweenTracks",
                  WithChunks(1, 2, {Track({Note(60), EndOfTrack()}), OtherChunk, Track({Note(61), EndOfTrack()})}),
                  {60, 61},
                  {}},
        TakenFile{"BytesAfterTheEndOfTrack",
                  WithChunks(1, 2,
                             {Track({Note(60), EndOfTrack(), Bytes{0x00, 0x90, 0x40, 0x64, 0x77}}),
                              Track({Note(61), EndOfTrack()})}),
                  {60, 61},
                  {}},
        TakenFile{"FewerTracksThanCounted",
                  WithChunks(1, 3, {Track({Note(60), EndOfTrack()})}),
                  {60},
                  {{LogLevel::Warning, u"MIDI ファイルのヘッダーはトラックを 3 個としていますが、1 個しかありません。"
                                       u"見つかったトラックだけを読みます。"}}},
        TakenFile{"AnOtherChunkCutShortEndsTheTracks",
                  WithChunks(1, 2, {Track({Note(60), EndOfTrack()}), Bytes{'X', 'f', 'I', 'H', 0, 0, 1, 0, 1}}),
                  {60},
                  {{LogLevel::Warning, u"MIDI ファイルのヘッダーはトラックを 2 個としていますが、1 個しかありません。"
                                       u"見つかったトラックだけを読みます。"}}}),
    [](const ::testing::TestParamInfo<TakenFile>& info) { return info.param.name; });

// A meta type and the data length its event must have.
struct MetaLength
{
    uint8 type;
    uint32 required; // 0xFFFFFFFF: any
};

class FixedMetaLengths : public ::testing::TestWithParam<MetaLength>
{
};

Bytes MetaOfLength(uint8 type, uint32 length)
{
    Bytes event = Event(0, {0xFF, type});
    Append(event, VarLen(length));
    event.resize(event.size() + length, 0x11);
    return event;
}

TEST_P(FixedMetaLengths, TheRequiredLengthReadsAndAnyOtherFails)
{
    const auto [type, required] = GetParam();
    {
        LogCapture log;
        const ParsedMidi right(OneTrack({MetaOfLength(type, required), EndOfTrack()}));
        EXPECT_TRUE(right.ok);
        EXPECT_TRUE(log.lines().empty());
        ASSERT_FALSE(right.events().empty());
        EXPECT_EQ(right.events()[0]->metaType, type);
        EXPECT_EQ(right.events()[0]->length, required);
    }
    LogCapture log;
    // One byte too many, with the byte really there, so the length is the only fault in the file.
    const ParsedMidi wrong(OneTrack({MetaOfLength(type, required + 1), EndOfTrack()}));
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(log.contains(LogLevel::Warning, BadFixedLength));
}

INSTANTIATE_TEST_SUITE_P(Types, FixedMetaLengths,
                         ::testing::Values(MetaLength{0x00, 2}, MetaLength{0x20, 1}, MetaLength{0x21, 1},
                                           MetaLength{0x51, 3}, MetaLength{0x54, 5}, MetaLength{0x58, 4},
                                           MetaLength{0x59, 2}));

TEST(MidiFileReader, EndOfTrackWithDataIsAFixedLengthFault)
{
    LogCapture log;
    // The event stands alone because it is itself the End of Track, only with a data byte it may
    // not have.
    const ParsedMidi parsed(OneTrack({MetaOfLength(0x2F, 1)}));
    EXPECT_FALSE(parsed.ok);
    EXPECT_TRUE(log.contains(LogLevel::Warning, BadFixedLength));
}

TEST(MidiFileReader, TextAndSequencerMetaEventsTakeAnyLength)
{
    for (const uint8 type : {0x01, 0x05, 0x09, 0x7F})
    {
        // 300 is the case whose length takes two bytes, 0x82 0x2C.
        for (const uint32 length : {0u, 1u, 300u})
        {
            const ParsedMidi parsed(OneTrack({MetaOfLength(type, length), EndOfTrack()}));
            ASSERT_TRUE(parsed.ok) << int(type) << " " << length;
            EXPECT_EQ(parsed.events()[0]->length, length);
            EXPECT_EQ(parsed.events()[0]->data == nullptr, length == 0);
        }
    }
}

TEST(MidiFileReader, AFormatZeroFileOfThreeTracksPlaysItsFirstWithItsEndOfTrack)
{
    const ParsedMidi parsed(
        File(0, 480,
             {Track({Event(0, {0x90, 60, 100}), EndOfTrack(96)}), Track({Event(0, {0x90, 61, 100}), EndOfTrack()}),
              Track({Event(0, {0x90, 62, 100}), EndOfTrack()})}));
    ASSERT_TRUE(parsed.ok);
    const auto events = parsed.events();
    // The note and the End of Track of the first track: a format 0 sequence keeps that event and
    // its delta of 96, where merged tracks lose theirs. The other two tracks are ignored without
    // failing the file.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->data1, 60);
    EXPECT_EQ(events[1]->metaType, 0x2F);
    EXPECT_EQ(events[1]->delta, 96u);
}

TEST(MidiFileReader, MergedTracksTakeTheLowerTrackFirstOnEqualTicksAndDropTheirEnds)
{
    const ParsedMidi parsed(File(1, 480,
                                 {Track({Event(10, {0x90, 60, 100}), Event(20, {0x80, 60, 0}), EndOfTrack(500)}),
                                  Track({Event(10, {0x91, 61, 100}), Event(5, {0x81, 61, 0}), EndOfTrack()})}));
    ASSERT_TRUE(parsed.ok);
    std::vector<std::pair<uint8, uint32>> order;
    for (const MidiEvent* e : parsed.events())
    {
        order.push_back({e->status, e->delta});
    }
    // On absolute ticks the first track has 10 and 30, the second 10 and 15. Merged they run 10,
    // 10, 15, 30, so the deltas become 10, 0, 5, 15. The End of Track at 530 adds nothing.
    const std::vector<std::pair<uint8, uint32>> expected{{0x90, 10}, {0x91, 0}, {0x81, 5}, {0x80, 15}};
    EXPECT_EQ(order, expected);
}

// Having nothing to play is no failure: the load succeeds, and callers must expect a null sequence
// with a length of 0.
TEST(MidiFileReader, AFileWithoutEventsGivesAnEmptySequence)
{
    for (const Bytes& file :
         {File(1, 480, {}), File(1, 480, {Track({EndOfTrack()}), Track({EndOfTrack(9)})}), File(0, 480, {})})
    {
        const ParsedMidi parsed(file);
        ASSERT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.contents.sequence, nullptr);
        EXPECT_EQ(parsed.contents.length, 0.0);
    }
}

TEST(MidiFileReader, TheFourthByteEndsADeltaWhateverItsTopBit)
{
    // Built by hand, because the fourth delta byte still has its top bit set. The value is 1 * 128
    // * 128 * 128 = 2097152, and 0x90 is read as the status, not as a fifth delta byte.
    Bytes track{0x81, 0x80, 0x80, 0x80, 0x90, 60, 100};
    Append(track, EndOfTrack());
    Bytes file = Header(0, 1, 480);
    Append(file, Bytes{'M', 'T', 'r', 'k'});
    Append(file, BigEndian(static_cast<uint32>(track.size()), 4));
    Append(file, track);
    const ParsedMidi parsed(file);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.events()[0]->delta, 2'097'152u);
    EXPECT_EQ(parsed.events()[0]->status, 0x90);
}

TEST(MidiFileReader, RunningStatusAfterAMetaEventReadsTheDataByteAsAMetaType)
{
    // 0x51 after the tempo event is taken as the type of another one.
    const ParsedMidi parsed(OneTrack({Tempo(0, 600000), Event(0, {0x51, 3, 0x07, 0xA1, 0x20}), EndOfTrack()}));
    ASSERT_TRUE(parsed.ok);
    const auto events = parsed.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]->status, 0xFF);
    EXPECT_EQ(events[1]->metaType, 0x51);
    // The status 0xFF runs on past the first tempo event, so the 3 is a length and the data is
    // 0x07A120, or 500000 microseconds.
    EXPECT_EQ(events[1]->data[0], 0x07);
}

TEST(MidiFileReader, RunningStatusGivesChannelMessagesTheirStatus)
{
    const ParsedMidi parsed(
        OneTrack({Event(0, {0x90, 60, 100}), Event(5, {62, 90}), Event(0, {0xC3, 7}), Event(1, {9}), EndOfTrack()}));
    ASSERT_TRUE(parsed.ok);
    const auto e = parsed.events();
    // 62 has its top bit clear, so it is data for the 0x90 before it; likewise 9 for 0xC3, which
    // takes a single data byte and leaves data2 at 0.
    EXPECT_EQ(e[1]->status, 0x90);
    EXPECT_EQ(e[1]->data1, 62);
    EXPECT_EQ(e[1]->data2, 90);
    EXPECT_EQ(e[3]->status, 0xC3);
    EXPECT_EQ(e[3]->data1, 9);
    EXPECT_EQ(e[3]->data2, 0);
}

TEST(MidiFileReader, SystemExclusiveKeepsItsF0AndAnEscapeItsBytesAsTheyStand)
{
    const ParsedMidi parsed(
        OneTrack({Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}), Event(0, {0xF7, 2, 0xF3, 0x01}), EndOfTrack()}));
    ASSERT_TRUE(parsed.ok);
    const auto e = parsed.events();
    // The file's length of 3 leaves out the 0xF0, so the event holds 4 bytes. The escape's 0xF7 is
    // a status only and does not appear in its data.
    EXPECT_EQ(Bytes(e[0]->data, e[0]->data + e[0]->length), (Bytes{0xF0, 0x7E, 0x7F, 0xF7}));
    EXPECT_EQ(e[1]->status, 0xF7);
    EXPECT_EQ(Bytes(e[1]->data, e[1]->data + e[1]->length), (Bytes{0xF3, 0x01}));
}

TEST(MidiFileReader, OtherSystemMessagesCarryNoData)
{
    // The byte after 0xF8 is the next delta.
    const ParsedMidi parsed(OneTrack({Event(0, {0xF8}), Event(7, {0x90, 60, 1}), EndOfTrack()}));
    ASSERT_TRUE(parsed.ok);
    const auto e = parsed.events();
    EXPECT_EQ(e[0]->status, 0xF8);
    // Were a data byte read for 0xF8, the 7 would be lost as the delta checked below.
    EXPECT_EQ(e[0]->length, 0u);
    EXPECT_EQ(e[1]->delta, 7u);
}

TEST(MidiFileReader, ALengthPastTheEndOfTheFileLeavesTheNextChunkAfterTheEndOfTrack)
{
    // The first chunk claims 100 bytes, more than the file holds; the second
    // follows its End of Track.
    Bytes file = Header(1, 2, 480);
    Append(file, Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 100});
    Append(file, Event(0, {0x90, 60, 100}));
    Append(file, EndOfTrack());
    Append(file, Track({Event(3, {0x91, 61, 100}), EndOfTrack()}));
    const ParsedMidi parsed(file);
    ASSERT_TRUE(parsed.ok);
    // Both notes are there, so the second chunk was found right after the first End of Track; the
    // merge drops the two ends.
    EXPECT_EQ(parsed.events().size(), 2u);
}

struct HostileLength
{
    const char* name;
    Bytes event;
};

class HostileLengths : public ::testing::TestWithParam<HostileLength>
{
};

TEST_P(HostileLengths, FailATinyFileWithoutALargeAllocation)
{
    LogCapture log;
    const ParsedMidi parsed(OneTrack({GetParam().event}));
    EXPECT_FALSE(parsed.ok);
    // An allocation made from the claimed length, before checking it against the file, would break
    // this limit of 65536.
    EXPECT_LE(parsed.system.largest, 64u * 1024);
}

// 0xFF 0xFF 0xFF 0x7F is the largest four-byte variable length, 268435455; 0xC0 0x80 0x80 0x00 is
// 64 * 2097152 = 134217728.
INSTANTIATE_TEST_SUITE_P(Cases, HostileLengths,
                         ::testing::Values(HostileLength{"Sysex", {0, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F}},
                                           HostileLength{"Escape", {0, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F}},
                                           HostileLength{"Text", {0, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F}},
                                           HostileLength{"Sequencer", {0, 0xFF, 0x7F, 0xC0, 0x80, 0x80, 0x00}}),
                         [](const ::testing::TestParamInfo<HostileLength>& info) { return info.param.name; });

TEST(MidiFileReader, ForgedTrackCountAndChunkLengthCostNothing)
{
    Bytes file = Header(1, 0xFFFF, 480);
    // The header counts 65535 tracks and the chunk claims 4294967295 bytes, in a file of 26. The
    // one track holds just its End of Track.
    Append(file, Bytes{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0x2F, 0});
    ASSERT_LE(file.size(), 30u);
    LogCapture log;
    const ParsedMidi parsed(file);
    EXPECT_TRUE(parsed.ok) << "the one track there is";
    EXPECT_EQ(log.lines().size(), 1u) << "the shortfall's warning";
    EXPECT_LE(parsed.system.largest, 64u * 1024);
}

} // namespace

} // namespace sorv::test
