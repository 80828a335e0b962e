#include "app/chart/ChartCapacity.hpp"

#include "app/chart/OstrelLine.hpp"
#include "app/chart/Ticks.hpp"

namespace sorv {

bool FileHoldsTempoChange(int32 tick)
{
    return tick >= 0 && tick < TicksPerWholeNote;
}

bool IsWritableNote(const PlayableNote& note, double measureLength)
{
    return note.tick >= 0 && note.tick < measureLength * TicksPerWholeNote && NoteType::IsValid(note.type) &&
           note.channel >= 0;
}

bool FileHoldsNote(int32 measure, double measureLength, const std::shared_ptr<PlayableNote>& note)
{
    return IsWritableNote(*note, measureLength) && OstrelLine(measure, note->channel, measureLength, note).fits();
}

} // namespace sorv
