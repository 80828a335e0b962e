#pragma once
// How the sequencer's error numbers read as open results.

#include "platform/midi/MidiOutput.hpp"

namespace sorv::platform::midi {

// An error of opening the sequencer or making our port (a positive errno).
MidiOpenResult OpenResultOf(int error);
// An error of connecting our port to the chosen destination.
MidiOpenResult ConnectResultOf(int error);

} // namespace sorv::platform::midi
