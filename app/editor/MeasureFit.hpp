#pragma once
// Whether a note or tempo mark fits its measure as the chart file holds it,
// and what a change of the measures' lengths leaves behind that fits no
// more: the editor holds only what the file can.

#include "app/chart/Score.hpp"
#include "engine/core/String.hpp"

#include <cstddef>
#include <memory>
#include <unordered_set>

namespace fumenta {

using sorv::int32;

inline constexpr const char16_t* TempoPastWholeNoteText =
    u"譜面ファイルに書けないため、テンポ変更は小節の先頭から全音符1つ分の範囲にしか置けません。";

inline constexpr const char16_t* NoteOffLineText =
    u"譜面ファイルに書けないため、この小節のこの位置にはノートを置けません。細かい分割では置けない位置があります。";

// Inside the measure and within its first whole note.
bool TempoMarkFits(int32 tick, double measureLength);

// A playable note: on a note line of its measure; a tempo mark: as above.
bool FitsItsMeasure(std::size_t measure, double measureLength, const std::shared_ptr<sorv::Note>& note);

// The notes and tempo marks of the chart that do not fit their measure.
using MisfitSet = std::unordered_set<const sorv::Note*>;
MisfitSet MisfitsOf(const sorv::Score& score);

// What fits no more of what fitted before a change.
struct LeftBehind
{
    MisfitSet items;
    int32 notes = 0;
    int32 tempoMarks = 0;

    bool empty() const { return items.empty(); }
};
LeftBehind LeftBehindSince(const sorv::Score& score, const MisfitSet& before);

// What moved them off the file's places.
enum class MeasureChange
{
    // A rhythm set or removed, or a measure removed.
    Lengths,
    // A measure inserted: the later measures' numbers grew.
    Numbers,
};

// The question before they go, naming why and how many of each.
sorv::String LeftBehindQuestion(const LeftBehind& lost, MeasureChange change);

// Takes them out of their measures.
void RemoveFromChart(sorv::Score& score, const LeftBehind& lost);

} // namespace fumenta
