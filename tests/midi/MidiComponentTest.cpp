// The MIDI component's calls that need no running sequence: opening the
// output and its log lines, loading, single messages and the setters.
#include "tests/midi/MidiComponent.hpp"

#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace sorv::test {

namespace {

using namespace midi;
namespace pm = platform::midi;

// One quarter note of 480 ticks. With no tempo event the default of 500000 microseconds a quarter
// holds, so it lasts half a second.
const Bytes OneNote = File(0, 480, {Track({Event(0, {0x90, 60, 100}), Event(480, {0x80, 60, 0}), EndOfTrack()})});

// An answer for the output's open() and the log line it must lead to.
struct OpenFailure
{
    pm::MidiOpenResult result;
    const char16_t* line;
};

class OpenFailures : public ::testing::TestWithParam<OpenFailure>
{
};

TEST_P(OpenFailures, FailTheLoadAndTheMessageWithTheirLine)
{
    LogCapture log;
    MidiComponent c(true, GetParam().result);
    EXPECT_FALSE(c.load(OneNote));
    EXPECT_FALSE(c.midi->sendMessage({0x90, 60, 100}));
    // Nothing was loaded, so there is nothing to play; this call does not try the output, as the
    // count of two below shows.
    EXPECT_FALSE(c.midi->play(false));
    const std::vector<LoggedLine> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // Only the first line is checked, so later calls may log more.
    EXPECT_EQ(lines[0].level, LogLevel::Fail);
    EXPECT_EQ(lines[0].text, String(GetParam().line));
    // Each use tries to open again.
    EXPECT_EQ(c.output->openCalls(), 2);
}

// The unknown status puts the system's error number into its text: EPERM is 1, hence the ending.
INSTANTIATE_TEST_SUITE_P(
    Codes, OpenFailures,
    ::testing::Values(
        OpenFailure{{pm::MidiOpenStatus::NoDevice, 0}, u"使用できる MIDI 出力デバイスがありません。"},
        OpenFailure{{pm::MidiOpenStatus::Allocated, 0},
                    u"midiOutOpen Failed: Midi デバイスは他のアプリケーションに使用されています。"},
        OpenFailure{{pm::MidiOpenStatus::NoMemory, 0},
                    u"midiOutOpen Failed: システムはメモリを割り当てられないか、またはロックできません。"},
        OpenFailure{{pm::MidiOpenStatus::PortNotFound, 0}, u"midiOutOpen Failed: Midi ポートが見つかりませんでした。"},
        OpenFailure{{pm::MidiOpenStatus::Unknown, EPERM}, u"midiOutOpen Failed: 不明なエラー: 1"}));

TEST(MidiComponent, NoDeviceIsLoggedOncePerRun)
{
    LogCapture log;
    MidiComponent c(true, {pm::MidiOpenStatus::NoDevice, 0});
    EXPECT_FALSE(c.load(OneNote));
    EXPECT_FALSE(c.load(OneNote));
    // Both loads fail, but the second adds no line.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(MidiComponent, ConstructionOpensNothing)
{
    MidiComponent c;
    // The output is opened by the first load or message, not by the constructor.
    EXPECT_EQ(c.output->openCalls(), 0);
    EXPECT_FALSE(c.midi->isPlaying());
}

TEST(MidiComponent, ALoadGivesTheLengthAndTheNotes)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(OneNote));
    EXPECT_DOUBLE_EQ(c.midi->getLength(), 500'000.0);
    // Note times are in milliseconds, while getLength() counts microseconds: 500 against 500000.
    EXPECT_EQ(c.midi->getNotes()[0], (Array<MidiNote>{{60, 0, 500}}));
    // Two quarters. The tick lies past the song's end at 480 and is converted all the same.
    EXPECT_DOUBLE_EQ(c.midi->ticksToMicroseconds(960), 1'000'000.0);
    EXPECT_EQ(c.output->openCalls(), 1);
}

TEST(MidiComponent, AFailedLoadLeavesNothingLoadedWithTheOutputOpen)
{
    LogCapture log;
    MidiComponent c;
    ASSERT_TRUE(c.load(OneNote));
    // A header length of 7 is refused. The sequence loaded before is dropped all the same, not
    // kept as a fallback.
    EXPECT_FALSE(c.load(Header(0, 0, 480, 7)));
    EXPECT_FALSE(c.midi->play(false));
    EXPECT_DOUBLE_EQ(c.midi->getLength(), 0.0);
    EXPECT_TRUE(c.midi->getNotes()[0].empty());
    EXPECT_TRUE(c.output->isOpen());
    // Nothing loaded: single messages go out again.
    EXPECT_TRUE(c.midi->sendMessage({0xC0, 5}));
}

TEST(MidiComponent, AFileThatDoesNotOpenIsLogged)
{
    LogCapture log;
    MidiComponent c;
    EXPECT_FALSE(c.midi->load(u"/nonexistent/folder/song.mid"));
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"MIDI ファイルのオープンに失敗しました。"));
}

TEST(MidiComponent, AShortMessageHasItsStatusInTheLowByte)
{
    MidiComponent c;
    EXPECT_TRUE(c.midi->sendMessage({0x90, 0x3C, 0x64}));
    EXPECT_TRUE(c.midi->sendMessage({0xF8}));
    const auto sent = c.output->sent();
    ASSERT_EQ(sent.size(), 2u);
    // 0x90 | 0x3C << 8 | 0x64 << 16. Bytes the message does not have stay zero, as 0xF8 shows
    // below.
    EXPECT_EQ(sent[0].shortMessage, 0x643C90u);
    EXPECT_EQ(sent[1].shortMessage, 0xF8u);
}

TEST(MidiComponent, SystemExclusiveGoesOutWholeAndLongShortMessagesNot)
{
    MidiComponent c;
    EXPECT_TRUE(c.midi->sendMessage({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    // Four bytes without a leading 0xF0 and an empty message are refused before they reach the
    // output, which records one item.
    EXPECT_FALSE(c.midi->sendMessage({0x90, 60, 100, 0}));
    EXPECT_FALSE(c.midi->sendMessage({}));
    const auto sent = c.output->sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sysex, (std::vector<uint8>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
}

TEST(MidiComponent, NoSingleMessageWhileASequenceIsLoaded)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(OneNote));
    // The load succeeded and opened the output, so the refusal comes from the loaded sequence
    // alone.
    EXPECT_FALSE(c.midi->sendMessage({0x90, 0x3C, 0x64}));
    EXPECT_TRUE(c.output->sent().empty());
}

TEST(MidiComponent, SettersClampAndIgnoreNaN)
{
    MidiComponent c;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows share one component and run in order: a NaN row expects the value that the row
    // before it stored, such as 0.1 for the speed. Moving a row changes what the NaN rows should
    // expect.
    const struct
    {
        void (CMidi::*set)(double);
        double (CMidi::*get)();
        double value;
        double stored;
    } cases[] = {
        {&CMidi::setSpeed, &CMidi::getSpeed, 20.0, 10.0},       {&CMidi::setSpeed, &CMidi::getSpeed, 0.0, 0.1},
        {&CMidi::setSpeed, &CMidi::getSpeed, nan, 0.1},         {&CMidi::setTranspose, &CMidi::getTranspose, 13, 12},
        {&CMidi::setTranspose, &CMidi::getTranspose, -40, -12}, {&CMidi::setTranspose, &CMidi::getTranspose, nan, -12},
        {&CMidi::setVolume, &CMidi::getVolume, -1.0, 0.0},      {&CMidi::setVolume, &CMidi::getVolume, 7.0, 1.0},
        {&CMidi::setVolume, &CMidi::getVolume, nan, 1.0},       {&CMidi::setPosition, &CMidi::getPosition, 1e7, 1e7},
        {&CMidi::setPosition, &CMidi::getPosition, nan, 1e7},
    };
    for (const auto& k : cases)
    {
        (c.midi.get()->*k.set)(k.value);
        EXPECT_DOUBLE_EQ((c.midi.get()->*k.get)(), k.stored) << k.value;
    }
}

TEST(MidiComponent, AVolumeChangeIsTakenOnce)
{
    MidiComponent c;
    c.midi->setVolume(0.25);
    const Optional<double> first = c.midi->takeVolumeChange();
    ASSERT_TRUE(first.hasValue());
    EXPECT_DOUBLE_EQ(first.value(), 0.25);
    // Taking the change clears it, so a second call has nothing to give.
    EXPECT_FALSE(c.midi->takeVolumeChange().hasValue());
    // The same volume again is no change.
    c.midi->setVolume(0.25);
    EXPECT_FALSE(c.midi->takeVolumeChange().hasValue());
}

TEST(MidiComponent, ALoadResetsTheSettingsAndFlagsTheVolume)
{
    MidiComponent c;
    c.midi->setSpeed(3.0);
    c.midi->setTranspose(5.0);
    c.midi->setVolume(0.5);
    ASSERT_TRUE(c.load(OneNote));
    EXPECT_DOUBLE_EQ(c.midi->getSpeed(), 1.0);
    EXPECT_DOUBLE_EQ(c.midi->getTranspose(), 0.0);
    // The 0.5 was never taken; the load's reset replaces it, and what is pending is 1.0.
    const Optional<double> volume = c.midi->takeVolumeChange();
    ASSERT_TRUE(volume.hasValue());
    EXPECT_DOUBLE_EQ(volume.value(), 1.0);
}

TEST(MidiComponent, CloseClosesTheOutputAndTheNextUseOpensItAgain)
{
    MidiComponent c;
    ASSERT_TRUE(c.load(OneNote));
    c.midi->close();
    EXPECT_FALSE(c.output->isOpen());
    EXPECT_DOUBLE_EQ(c.midi->getLength(), 0.0);
    // Accepted, where it is refused with a song loaded: close() has dropped the sequence.
    EXPECT_TRUE(c.midi->sendMessage({0x90, 60, 1}));
    // One open for the load and one for the message after close().
    EXPECT_EQ(c.output->openCalls(), 2);
}

} // namespace

} // namespace sorv::test
