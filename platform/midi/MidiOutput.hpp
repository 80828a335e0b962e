#pragma once
// The system's MIDI output as the MIDI component uses it: opened once on the
// mapper's port, then short messages and system exclusive bytes, sent at
// once (no queue, no time stamps). One thread at a time uses an output.

#include <cstdint>
#include <span>

namespace sorv::platform::midi {

// What stood in the way of opening, in the terms of the component's log
// lines.
enum class MidiOpenStatus
{
    Opened,
    // No sequencer at all, or no port to play into.
    NoDevice,
    // Another program holds the device.
    Allocated,
    NoMemory,
    // The chosen port went away before it could be connected.
    PortNotFound,
    // Anything else; the system's error number comes with it.
    Unknown,
};

struct MidiOpenResult
{
    MidiOpenStatus status = MidiOpenStatus::Opened;
    int error = 0; // errno, for Unknown

    bool opened() const { return status == MidiOpenStatus::Opened; }
};

class MidiOutput
{
public:
    MidiOutput() = default;
    virtual ~MidiOutput() = default;
    MidiOutput(const MidiOutput&) = delete;
    MidiOutput& operator=(const MidiOutput&) = delete;

    // Opened at once when it is open already.
    virtual MidiOpenResult open() = 0;
    // The status in the low byte, the first data byte in the second and the
    // second in the third; only the bytes the status takes are sent. False
    // when closed or not sent.
    virtual bool sendShort(std::uint32_t message) = 0;
    // The bytes as they stand, returning once they are sent.
    virtual bool sendSysex(std::span<const std::uint8_t> bytes) = 0;
    virtual void close() = 0;
};

} // namespace sorv::platform::midi
