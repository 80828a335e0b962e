#pragma once
// The MIDI output on the ALSA sequencer: one client with one port of ours,
// connected to the mapper port (MapperPort.hpp), events sent directly to
// it. Nothing is opened before open().

#include "platform/midi/MidiOutput.hpp"

#include <functional>
#include <memory>

// The sequencer handle as ALSA declares it, so that this header needs none
// of ALSA's.
typedef struct _snd_seq snd_seq_t;

namespace sorv::platform::midi {

// Opens the sequencer for output: 0 and the handle, or a negative errno.
using SequencerOpen = std::function<int(snd_seq_t** handle)>;

std::unique_ptr<MidiOutput> CreateSequencerOutput();
// With another way of opening (tests answer the sequencer's errors).
std::unique_ptr<MidiOutput> CreateSequencerOutput(SequencerOpen open);

} // namespace sorv::platform::midi
