#pragma once
// The MIDI component on a recording output and virtual time, with views of
// both kept by the test.

#include "engine/core/ByteArray.hpp"
#include "engine/midi/CMidi.hpp"
#include "platform/midi/RecordingMidiOutput.hpp"
#include "tests/support/MidiFileBytes.hpp"
#include "tests/support/VirtualSequencerTimer.hpp"

#include <memory>

namespace sorv::test {

// The component owns its output and timer; these hand their calls on to
// ones the test keeps, so that the test sees them after the component.
class SharedOutput final : public platform::midi::MidiOutput
{
public:
    explicit SharedOutput(std::shared_ptr<platform::midi::MidiOutput> output) : m_output(std::move(output)) {}
    platform::midi::MidiOpenResult open() override { return m_output->open(); }
    bool sendShort(std::uint32_t message) override { return m_output->sendShort(message); }
    bool sendSysex(std::span<const std::uint8_t> bytes) override { return m_output->sendSysex(bytes); }
    void close() override { m_output->close(); }

private:
    std::shared_ptr<platform::midi::MidiOutput> m_output;
};

class SharedTimer final : public SequencerTimer
{
public:
    explicit SharedTimer(std::shared_ptr<SequencerTimer> timer) : m_timer(std::move(timer)) {}
    int64 nanoseconds() override { return m_timer->nanoseconds(); }
    bool waitUntil(int64 deadline, const std::function<bool()>& stop) override
    {
        return m_timer->waitUntil(deadline, stop);
    }
    void wake() override { m_timer->wake(); }

private:
    std::shared_ptr<SequencerTimer> m_timer;
};

struct MidiComponent
{
    explicit MidiComponent(bool jumpToDeadlines = true,
                           platform::midi::MidiOpenResult openResult = platform::midi::MidiOpenResult{})
        : output(std::make_shared<platform::midi::RecordingMidiOutput>(openResult)),
          timer(std::make_shared<VirtualSequencerTimer>(jumpToDeadlines)),
          midi(std::make_unique<CMidi>([o = output] { return std::make_unique<SharedOutput>(o); },
                                       std::make_unique<SharedTimer>(timer)))
    {
    }

    bool load(const midi::Bytes& file)
    {
        ByteArray reader(file.data(), static_cast<int64>(file.size()));
        return midi->load(reader);
    }

    std::shared_ptr<platform::midi::RecordingMidiOutput> output;
    std::shared_ptr<VirtualSequencerTimer> timer;
    std::unique_ptr<CMidi> midi;
};

inline uint32 Short(uint8 status, uint8 data1, uint8 data2)
{
    return uint32{status} | (uint32{data1} << 8) | (uint32{data2} << 16);
}

} // namespace sorv::test
