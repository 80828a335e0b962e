#pragma once
// Standard MIDI Files in memory: the header, the track chunks, the merge of
// several tracks into one list and the note lists. Every event, its data
// and the track heads come from the heap given, which the caller destroys
// as a whole; nothing is freed one by one. Failures are logged as the MIDI
// component words them.

#include "engine/midi/MidiEvent.hpp"
#include "engine/midi/MidiNote.hpp"

#include <memory_resource>
#include <optional>
#include <span>

namespace sorv {

struct MidiFileContents
{
    // Null for a file without events.
    MidiEvent* sequence = nullptr;
    uint16 division = 0;
    // Microseconds.
    double length = 0.0;
    MidiNoteLists notes;
};

class MidiFileReader
{
public:
    MidiFileReader(std::span<const uint8> file, std::pmr::memory_resource& heap);

    // The whole file; false leaves out as it was.
    bool parseFile(MidiFileContents& out);
    enum class TrackRead
    {
        Read,
        // The file holds no further track chunk.
        NoMoreTracks,
        // The track is cut short or holds a bad event.
        Invalid,
    };
    // The next track chunk from the reading position into a new list, past
    // the chunks of other types.
    TrackRead readTrack(MidiEvent*& first);
    // A variable-length quantity of at most 4 bytes (the fourth ends it
    // whatever its top bit); empty when the chunk ends first.
    std::optional<uint32> readVarLen();

    // One time-ordered list of the tracks' events without their End of
    // Track events; on equal times the lower track first. The tracks' nodes
    // are relinked into it, so the track lists are spent.
    static MidiEvent* mergeTracks(std::span<MidiEvent* const> tracks);
    // Fills the note lists from the sequence and answers its length in
    // microseconds.
    static double buildNotes(const MidiEvent* sequence, uint16 division, MidiNoteLists& notes);

private:
    std::optional<uint8> readByte();
    std::optional<uint32> readBigEndian(int bytes);
    // length bytes of the chunk into the heap after prefix bytes left for
    // the caller; empty when the chunk holds fewer, which is checked before
    // anything is allocated.
    std::optional<uint8*> readData(uint32 length, uint32 prefix);
    bool readMeta(MidiEvent& event);
    // Moves to the body of the next "MTrk" chunk and answers its declared
    // length; empty when the file ends first.
    std::optional<uint32> findTrackChunk();
    bool readEvents(MidiEvent*& first);
    MidiEvent* newEvent();

    const uint8* m_position;
    const uint8* m_fileEnd;
    // Where the current chunk ends (or the file, when it is cut).
    const uint8* m_chunkEnd;
    std::pmr::memory_resource& m_heap;
};

} // namespace sorv
