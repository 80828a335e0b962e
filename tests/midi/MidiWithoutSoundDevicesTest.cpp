// The program's MIDI component on this machine's ALSA sequencer. Where the
// kernel has no sequencer (no /dev/snd/seq, as in CI containers) loading
// fails with the one line, and ALSA prints nothing of its own.
#include "engine/core/ByteArray.hpp"
#include "engine/midi/CMidi.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/MidiFileBytes.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace sorv::test {

namespace {

// What the process writes to stderr while it lives.
class StderrCapture
{
public:
    StderrCapture() : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(m_file);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text()
    {
        restore();
        std::string out;
        std::rewind(m_file);
        for (int c; (c = std::fgetc(m_file)) != EOF;)
        {
            out += static_cast<char>(c);
        }
        return out;
    }

private:
    void restore()
    {
        if (m_saved >= 0)
        {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    std::FILE* m_file;
    int m_saved = -1;
};

TEST(MidiWithoutSoundDevices, TwoLoadsFailWithOneLineAndNothingOnStderr)
{
    if (std::filesystem::exists("/dev/snd/seq"))
    {
        GTEST_SKIP() << "this machine has a sequencer";
    }
    const midi::Bytes file = midi::File(0, 480, {midi::Track({midi::EndOfTrack()})});
    LogCapture log;
    StderrCapture err;
    {
        CMidi midi;
        ByteArray first(file.data(), static_cast<int64>(file.size()));
        EXPECT_FALSE(midi.load(first));
        ByteArray second(file.data(), static_cast<int64>(file.size()));
        EXPECT_FALSE(midi.load(second));
        EXPECT_FALSE(midi.sendMessage({0x90, 60, 100}));
    }
    EXPECT_EQ(err.text(), "");
    const std::vector<LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Fail);
    EXPECT_EQ(lines[0].text, String(u"使用できる MIDI 出力デバイスがありません。"));
}

} // namespace

} // namespace sorv::test
