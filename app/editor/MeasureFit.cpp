/*
 * Finds the notes and tempo marks that the chart file cannot hold and removes those that a change
 * of the measures pushed out. MisfitsOf is taken before the change and LeftBehindSince after it;
 * its result feeds the question and then RemoveFromChart. Items are known by address throughout,
 * so notes must not be replaced by copies between these calls.
 */
#include "app/editor/MeasureFit.hpp"

#include "app/chart/ChartCapacity.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Ticks.hpp"
#include "engine/core/Format.hpp"

#include <algorithm>
#include <typeinfo>

namespace fumenta {

namespace {

constexpr const char16_t* LeftBehindQuestionText =
    u"{}、収まらなくなるノート{}個とテンポ変更{}個を削除します。よろしいですか？";

bool IsPlayable(const sorv::Note& note)
{
    // An exact type match: an object of a class derived from PlayableNote would be treated as a
    // tempo mark.
    return typeid(note) == typeid(sorv::PlayableNote);
}

} // namespace

bool TempoMarkFits(int32 tick, double measureLength)
{
    // The upper bound is strict: at length 0.75 a tick of exactly three quarters of a whole note
    // is the measure's end and does not fit.
    return sorv::FileHoldsTempoChange(tick) && tick < measureLength * sorv::TicksPerWholeNote;
}

bool FitsItsMeasure(std::size_t measure, double measureLength, const std::shared_ptr<sorv::Note>& note)
{
    const sorv::Note& item = *note;
    if (IsPlayable(item))
    {
        return sorv::FileHoldsNote(static_cast<int32>(measure), measureLength,
                                   std::static_pointer_cast<sorv::PlayableNote>(note));
    }
    return TempoMarkFits(item.tick, measureLength);
}

MisfitSet MisfitsOf(const sorv::Score& score)
{
    MisfitSet misfits;
    for (std::size_t index = 0; index < score.measures.size(); ++index)
    {
        const sorv::Measure& measure = *score.measures[index];
        for (const std::shared_ptr<sorv::Note>& note : measure.notes)
        {
            if (!FitsItsMeasure(index, measure.length, note))
            {
                misfits.insert(note.get());
            }
        }
    }
    return misfits;
}

LeftBehind LeftBehindSince(const sorv::Score& score, const MisfitSet& before)
{
    LeftBehind lost;
    for (const sorv::Note* note : MisfitsOf(score))
    {
        // Misfits from before the change are not counted as its losses.
        if (before.contains(note))
        {
            continue;
        }
        lost.items.insert(note);
        // The conditional picks the counter to raise, so the two counts add up to items.size().
        ++(IsPlayable(*note) ? lost.notes : lost.tempoMarks);
    }
    return lost;
}

sorv::String LeftBehindQuestion(const LeftBehind& lost, MeasureChange change)
{
    const char16_t* why =
        change == MeasureChange::Numbers ? u"後ろの小節の番号が変わるため" : u"小節の長さが変わるため";
    return sorv::FormatWith(LeftBehindQuestionText, why, lost.notes, lost.tempoMarks);
}

void RemoveFromChart(sorv::Score& score, const LeftBehind& lost)
{
    for (const std::shared_ptr<sorv::Measure>& measure : score.measures)
    {
        // Erasing drops the measure's ownership, so the raw pointers in lost.items may dangle
        // afterwards.
        std::erase_if(measure->notes,
                      [&](const std::shared_ptr<sorv::Note>& note) { return lost.items.contains(note.get()); });
    }
}

} // namespace fumenta
