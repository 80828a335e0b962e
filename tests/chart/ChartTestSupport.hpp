/*
 * Runs a ChartReader over a list of lines and returns the filled Score, then flattens the notes of
 * a measure into NoteRecord values that can be compared, sorted and printed. ReadChart forwards to
 * ReadChartLines, and Records calls Record for each note, which finds the kind through AsTempo and
 * AsPlayable. All functions are inline or templates, so several test files can include them.
 */
#pragma once
// Charts read from and written to lines in memory, for the chart tests.

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/ChartReader.hpp"
#include "app/chart/ChartWriter.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Score.hpp"
#include "tests/support/StringPrinter.hpp"

#include <initializer_list>
#include <memory>
#include <ostream>
#include <typeinfo>

namespace sorv::test {

// A finder for charts whose folder holds no files.
inline String NoFile(const String&)
{
    // An empty path tells the reader that the song was not found.
    return String();
}

template <class Lines> Score ReadChartLines(const Lines& lines, ChartFileFinder findFile = NoFile)
{
    Score score;
    ChartReader reader(score, std::move(findFile));
    for (const auto& line : lines)
    {
        reader.readLine(line);
    }
    reader.finish();
    return score;
}

// A braced list cannot deduce the template parameter of ReadChartLines, so this overload names the
// type.
inline Score ReadChart(std::initializer_list<StringView> lines, ChartFileFinder findFile = NoFile)
{
    return ReadChartLines(lines, std::move(findFile));
}

inline std::shared_ptr<PlayableNote> AsPlayable(const std::shared_ptr<Note>& note)
{
    const Note& item = *note;
    // Compares the exact dynamic type, so a class derived from PlayableNote would give null. The
    // note itself must not be null, as it is dereferenced first.
    return typeid(item) == typeid(PlayableNote) ? std::static_pointer_cast<PlayableNote>(note) : nullptr;
}

inline std::shared_ptr<ChangeTempo> AsTempo(const std::shared_ptr<Note>& note)
{
    const Note& item = *note;
    return typeid(item) == typeid(ChangeTempo) ? std::static_pointer_cast<ChangeTempo>(note) : nullptr;
}

// What a note is, beyond its identity, for comparing charts.
struct NoteRecord
{
    bool tempo;
    int32 tick;
    int32 type;
    int32 channel;
    int32 startLane;
    int32 endLane;
    double bpm;

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
    // Members are compared in the order declared: playable notes sort before tempo changes, then
    // by tick.
    friend auto operator<=>(const NoteRecord&, const NoteRecord&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const NoteRecord& r)
{
    if (r.tempo)
    {
        return os << "{tempo tick " << r.tick << " bpm " << r.bpm << "}";
    }
    return os << "{tick " << r.tick << " type " << r.type << " channel " << r.channel << " lanes " << r.startLane
              << "->" << r.endLane << "}";
}

// Takes notes that are exactly ChangeTempo or PlayableNote. Fields that the kind lacks are set to
// 0 so that equality depends only on real content.
inline NoteRecord Record(const std::shared_ptr<Note>& note)
{
    if (const auto tempo = AsTempo(note))
    {
        return {true, tempo->tick, 0, 0, 0, 0, tempo->bpm};
    }
    const auto playable = AsPlayable(note);
    return {false, playable->tick, playable->type, playable->channel, playable->startLane, playable->endLane, 0.0};
}

// Keeps the order of the measure, so comparing two results also checks note order; callers sort
// first where order does not matter.
inline Array<NoteRecord> Records(const Measure& measure)
{
    Array<NoteRecord> records;
    for (const auto& note : measure.notes)
    {
        records.push_back(Record(note));
    }
    return records;
}

} // namespace sorv::test
