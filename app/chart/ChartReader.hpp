#pragma once
// ChartReader: builds a Score from the lines of a chart text, one line at a
// time. Every line is read; each bad one adds messages naming its 1-based
// line number to the chart's errors and is skipped, and whatever could be
// read ends up in the chart.

#include "app/chart/ChartArena.hpp"
#include "app/chart/ChartFileLookup.hpp"
#include "app/chart/ChartSyntax.hpp"
#include "app/chart/Score.hpp"
#include "app/chart/SlotGrids.hpp"

namespace sorv {

class ChartReader
{
public:
    // Reads into `score`, which should be new or have no measures yet (the
    // reader makes the 200 of a new chart then). `findFile` answers where
    // the song that a SONG tag names is.
    ChartReader(Score& score, ChartFileFinder findFile);

    // The next line, without its line end.
    void readLine(StringView line);
    // After the last line: the song, the header numbers, the measure lengths
    // and the notes' ticks.
    void finish();

private:
    void readTag(const TagLine& tag);
    void findSong();
    void readMeasure(StringView tagName);
    void readTempoChange(StringView tagName);
    void readNotes(const NoteLine& line);
    // The measure at `index`, made when missing; null outside 0..998.
    Measure* measureAt(int32 index);
    // Makes the measures up to `count`.
    void addMeasures(std::size_t count);
    // The notes of a measure that a line adds to, with room for `count` more.
    Array<std::shared_ptr<Note>>& notesToFill(Measure& measure, std::size_t count);
    // The length of the measure at `index` from the rhythms read so far.
    double lengthOf(std::size_t index);
    // The current line names a measure that no chart holds.
    void skipOutOfRange();
    // A message whose first placeholder is the line number.
    template <class... Args> void addError(StringView format, const Args&... args);

    Score& m_score;
    ChartFileFinder m_findFile;
    // The notes and measures read; they keep its memory alive after the
    // reader goes.
    ChartArena m_arena;
    // The current tag's arguments, kept to spare an allocation per tag.
    Array<StringView> m_arguments;
    // The current note line's pieces.
    NoteLine m_noteLine;
    // The song name the last SONG tag looked up, and what it found.
    String m_songLookedUp;
    String m_songFound;
    // Measures before this one have their length from the rhythms read so far.
    std::size_t m_lengthsKnown = 0;
    // Per measure, the length its notes got their ticks from; 0 before any,
    // NaN after more than one.
    Array<double> m_tickLengths;
    SlotGrids m_slotGrids;
    // The measure that the last note or tempo change went to.
    const Measure* m_lastFilled = nullptr;
    int32 m_lineNumber = 0;
};

} // namespace sorv
