#pragma once
// Which sequencer port plays the role of the system's MIDI mapper.

#include <optional>
#include <span>
#include <string>

namespace sorv::platform::midi {

struct SequencerPort
{
    int client = 0;
    int port = 0;
    // It takes events, and takes subscriptions to them.
    bool writable = false;
    std::string clientName;
};

struct SequencerAddress
{
    int client = 0;
    int port = 0;

    friend bool operator==(const SequencerAddress&, const SequencerAddress&) = default;
};

// The kernel's own pass-through client, which sounds nothing by itself.
inline constexpr const char* MidiThroughClientName = "Midi Through";

// The first writable port that is neither the system client (0) nor our
// own; Midi Through only when nothing else is there.
std::optional<SequencerAddress> ChooseMapperPort(std::span<const SequencerPort> ports, int ownClient);

} // namespace sorv::platform::midi
