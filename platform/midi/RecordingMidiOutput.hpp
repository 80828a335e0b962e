#pragma once
// The test form of the MIDI output: it opens with the result a test sets
// and keeps every message sent, in order, for any thread to read.

#include "platform/midi/MidiOutput.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sorv::platform::midi {

struct SentMidi
{
    // Set for a short message; empty bytes.
    std::uint32_t shortMessage = 0;
    // Set for system exclusive bytes.
    std::vector<std::uint8_t> sysex;

    bool isSysex() const { return !sysex.empty(); }
    friend bool operator==(const SentMidi&, const SentMidi&) = default;
};

class RecordingMidiOutput final : public MidiOutput
{
public:
    RecordingMidiOutput() = default;
    explicit RecordingMidiOutput(MidiOpenResult openResult) : m_openResult(openResult) {}

    MidiOpenResult open() override;
    bool sendShort(std::uint32_t message) override;
    bool sendSysex(std::span<const std::uint8_t> bytes) override;
    void close() override;

    std::vector<SentMidi> sent() const;
    // Forgets what was sent so far.
    void clear();
    // Blocks until at least count messages were sent since the last clear.
    void waitForCount(std::size_t count) const;
    bool isOpen() const;
    int openCalls() const;

private:
    const MidiOpenResult m_openResult{};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_sentMore;
    std::vector<SentMidi> m_sent;
    bool m_open = false;
    int m_openCalls = 0;
};

} // namespace sorv::platform::midi
