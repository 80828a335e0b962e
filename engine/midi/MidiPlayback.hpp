#pragma once
// What the MIDI component and its sequencer thread share: the output, the
// timer, the loaded sequence, the settings the thread reads at every step,
// the commands and the song clock. Everything either side writes while the
// thread runs is atomic; the sequence and the division are set before the
// thread starts and kept until it has ended.

#include "engine/core/Optional.hpp"
#include "engine/midi/MidiEvent.hpp"
#include "engine/midi/MidiTiming.hpp"
#include "engine/midi/SequencerClock.hpp"
#include "engine/midi/SequencerTimer.hpp"
#include "platform/midi/MidiOutput.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace sorv {

// What the thread does when it passes the end of the song or is woken.
enum SequencerCommand : int32
{
    NoCommand = 0,
    PlayOnce = 1,
    PlayLooped = 2,
    // Resumed, to be played to its end once.
    ResumeOnce = -1,
};

struct MidiPlayback
{
    explicit MidiPlayback(SequencerTimer& timer_) : timer(timer_) {}

    // When a volume change is pending, clears it and gives the volume.
    Optional<double> takeVolumeChange()
    {
        if (!volumeChanged.exchange(false))
        {
            return {};
        }
        return volume.load();
    }
    double ticksToMicroseconds(uint32 ticks) const
    {
        return MidiTiming::TicksToMicroseconds(ticks, tempo.load(), division);
    }
    // Why a wait of the thread ends early: a pause, a stop, or its end.
    bool interrupted() const { return pauseRequested.load() || !playing.load(); }
    void setParked(bool value)
    {
        std::lock_guard lock(parkMutex);
        parked = value;
        if (!value)
        {
            ++parkExits;
        }
        parkChanged.notify_all();
    }

    SequencerTimer& timer;
    platform::midi::MidiOutput* output = nullptr;
    const MidiEvent* sequence = nullptr;
    uint16 division = 0;

    std::atomic<double> volume{1.0};
    std::atomic<double> speed{1.0};
    // Microseconds of song time.
    std::atomic<double> position{0.0};
    std::atomic<double> transpose{0.0};
    // A sequencer thread exists (parked or not).
    std::atomic<bool> playing{false};
    std::atomic<bool> pauseRequested{false};
    std::atomic<bool> volumeChanged{false};
    std::atomic<uint32> tempo{MidiTiming::DefaultTempo};
    std::atomic<int32> command{NoCommand};

    SequencerClock clock;

    // Under parkMutex: whether the thread is parked, and how many times it
    // has left a park, so a caller that woke it sees it go even when it
    // parks again at once.
    std::mutex parkMutex;
    std::condition_variable parkChanged;
    bool parked = false;
    uint64 parkExits = 0;
};

} // namespace sorv
