#pragma once
// ChartReader: builds a Score from the lines of a chart text, one line at a
// time. Every line is read; each bad one adds messages naming its 1-based
// line number to the chart's errors and is skipped, and whatever could be
// read ends up in the chart.

#include "app/chart/ChartFileLookup.hpp"
#include "app/chart/ChartSyntax.hpp"
#include "app/chart/Score.hpp"

namespace sorv {

class ChartReader
{
public:
    // Reads into `score`, which should be new. `findFile` answers where the
    // song that a SONG tag names is.
    ChartReader(Score& score, ChartFileFinder findFile);

    // The next line, without its line end.
    void readLine(StringView line);
    // After the last line: the song, the header numbers, the measure lengths
    // and the notes' ticks.
    void finish();

private:
    void readTag(const TagLine& tag);
    void readMeasure(const String& tagName, const Array<StringView>& arguments);
    void readTempoChange(const String& tagName, const Array<StringView>& arguments);
    void readNotes(const NoteLine& line);
    // A message whose first placeholder is the line number.
    template <class... Args> void addError(StringView format, const Args&... args);

    Score& m_score;
    ChartFileFinder m_findFile;
    int32 m_lineNumber = 0;
};

} // namespace sorv
