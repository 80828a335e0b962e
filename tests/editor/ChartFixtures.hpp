/*
 * Puts notes and tempo marks straight into a measure, past the checks a click makes, so tests can
 * build charts the editor would refuse. Nothing is laid out here: call relayout() before reading
 * times, positions or links.
 */
#pragma once
// Small charts for the editor's tests: notes placed by measure and tick.

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/editor/Editor.hpp"

#include <memory>

namespace fumenta::test {

// The one lane serves as both lanes of the note. Notes are appended unsorted, so tests can add
// them out of order.
inline std::shared_ptr<sorv::PlayableNote> AddNote(Editor& editor, std::size_t measure, int32 tick, int32 lane,
                                                   int32 channel, int32 type)
{
    auto note = std::make_shared<sorv::PlayableNote>(tick, lane, lane, channel, type);
    editor.score.measures.at(measure)->notes.push_back(note);
    return note;
}

inline std::shared_ptr<sorv::ChangeTempo> AddTempo(Editor& editor, std::size_t measure, int32 tick, double bpm)
{
    auto tempo = std::make_shared<sorv::ChangeTempo>(tick, bpm);
    editor.score.measures.at(measure)->notes.push_back(tempo);
    return tempo;
}

} // namespace fumenta::test
