/*
 * Turns each playable note's fractional position into a tick, using the length the measure holds
 * at the time of the call.
 */
#include "app/chart/Measure.hpp"

#include "app/chart/PlayableNote.hpp"
#include "app/chart/Ticks.hpp"

#include <typeinfo>

namespace sorv {

void Measure::updateTicks()
{
    for (const std::shared_ptr<Note>& note : notes)
    {
        Note& item = *note;
        // An exact type match misses no derived note, because PlayableNote is final.
        if (typeid(item) == typeid(PlayableNote))
        {
            auto& playable = static_cast<PlayableNote&>(item);
            playable.tick = TickAt(length, playable.position);
        }
    }
}

} // namespace sorv
