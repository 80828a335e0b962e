#pragma once
// A note the player hits: its kind, channel and lanes.

#include "app/chart/Note.hpp"
#include "app/chart/NoteType.hpp"

#include <memory>

namespace sorv {

class PlayableNote final : public Note
{
public:
    // The reader's: `position` is the place in the measure as a fraction of
    // it; the tick follows from it once the measure lengths are known.
    PlayableNote(double position_, int32 startLane_, int32 endLane_, int32 channel_, int32 type_)
        : PlayableNote(position_, 0, startLane_, endLane_, channel_, type_)
    {
    }
    // The reader's, with the tick worked out from the position already.
    PlayableNote(double position_, int32 tick_, int32 startLane_, int32 endLane_, int32 channel_, int32 type_)
        : Note(tick_), type(type_), position(position_), channel(channel_), startLane(startLane_), endLane(endLane_)
    {
    }
    // The editor's, placed on a tick.
    PlayableNote(int32 tick_, int32 startLane_, int32 endLane_, int32 channel_, int32 type_)
        : Note(tick_), type(type_), channel(channel_), startLane(startLane_), endLane(endLane_)
    {
    }

    // Its sprite, details and link are drawn by the editor
    // (app/editor/NoteDrawing.hpp).

    // A NoteType.
    int32 type;
    double position = 0.0;
    // Links of one flick, long or slide chain, set by the editor's layout.
    std::shared_ptr<PlayableNote> prev;
    std::shared_ptr<PlayableNote> next;
    int32 channel;
    // Lanes are 0-based; -1 is what a missing lane digit reads as.
    int32 startLane;
    int32 endLane;
    // Set once the note's hit sound has played in the current playback.
    bool played = false;
};

} // namespace sorv
