#pragma once
// Which notes sound in a frame: every unplayed note that the song position
// has passed, in time order. The pass resumes where the last one stopped,
// so a frame costs the notes passed since then rather than the whole
// chart, with the results of a scan from the list's start.

#include "app/chart/PlayableNote.hpp"
#include "engine/core/Array.hpp"

#include <cstddef>
#include <memory>

namespace fumenta {

// The sound asset a note type plays; null for a type outside 1..5.
const char16_t* HitSoundName(sorv::int32 type);

// Where the last pass stopped: every note before `next` is played. Kept
// for the layout pass it was taken on.
struct HitSoundCursor
{
    std::size_t next = 0;
    sorv::uint64 layoutPass = 0;
};

// Marks as played every unplayed note of the time-ordered list that lies
// strictly before the position, handing each to `sound` first. A new
// layout pass starts again from the list's start (an edit may have put an
// unplayed note anywhere); a seek back (flags cleared from some note on)
// is found by the unplayed note just before the cursor.
template <class Sound>
void PlayPassedNotes(const sorv::Array<std::shared_ptr<sorv::PlayableNote>>& notes, sorv::uint64 layoutPass,
                     double positionSeconds, HitSoundCursor& cursor, Sound&& sound)
{
    if (cursor.layoutPass != layoutPass || cursor.next > notes.size())
    {
        cursor = {0, layoutPass};
    }
    // A seek sets played = (time < position) on every note: the unplayed
    // ones form a tail of the list.
    while (cursor.next > 0 && !notes[cursor.next - 1]->played)
    {
        --cursor.next;
    }
    for (; cursor.next < notes.size(); ++cursor.next)
    {
        sorv::PlayableNote& note = *notes[cursor.next];
        if (!(note.time - positionSeconds < 0))
        {
            break;
        }
        if (!note.played)
        {
            sound(note);
            note.played = true;
        }
    }
}

} // namespace fumenta
