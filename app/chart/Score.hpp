#pragma once
// Score: one chart in memory: header, measures with their rhythms, notes and
// tempo changes, and the song that plays under it.

#include "app/chart/ChartCapacity.hpp"
#include "app/chart/ChartFileLookup.hpp"
#include "app/chart/Measure.hpp"
#include "app/chart/ScoreHeader.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

// What a save did.
struct SaveResult
{
    // The file was written and renamed into place; the chart's `path` names
    // it. When false, the old file and `path` are as they were.
    bool written = false;
    // What the file could not hold and was written without (a chart built by
    // a program: the editor places nothing of the kind).
    ChartLoss leftOut;
    // The system's words for why the file was not written ("Permission
    // denied"); empty when it was.
    String failure;

    // True when the whole chart is in the file.
    explicit operator bool() const { return written && leftOut.none(); }
};

// Lines the reader read past because they name a measure outside 0..998,
// which no chart holds: how many, and the first one's line number. What they
// held is not in the chart.
struct LinesOutOfRange
{
    int32 count = 0;
    int32 firstLine = 0;
};

// The open command's line about them, as "[Error] {}行目: …".
String OutOfRangeLinesText(const LinesOutOfRange& lines);

class Score
{
public:
    // A chart holds measures 0 to 998; a new one has 200.
    static constexpr int32 MaxMeasures = 999;
    static constexpr int32 NewChartMeasures = 200;

    // A new, empty chart.
    Score();
    // Reads a chart file. The result is always a usable chart; problems are
    // listed in `errors`. A file that cannot be opened sets `openFailed`,
    // records why in `errors` and leaves `path` empty, so that a later save
    // cannot write the empty chart over the file.
    explicit Score(const String& path);

    // Writes the chart to a temporary file beside `path` and renames it into
    // place, or over the old bytes where only the file may be written. A
    // file the user may not write is not replaced. What the file cannot
    // hold is left out of it and counted in the result, which is true only
    // when nothing was.
    [[nodiscard]] SaveResult save(const String& path);

    // Makes sure the measure at `index` exists; false outside 0..998.
    [[nodiscard]] bool ensureMeasure(int32 index);
    // Each measure's length from the rhythms: a rhythm holds for the
    // following measures up to the next one with a rhythm of its own.
    void updateMeasureLengths();
    // Finds the song that the header names, in the chart's folder.
    void loadSong();
    void loadSong(const ChartFileFinder& findFile);
    // The five numbers from their header fields.
    void parseHeaderValues();
    // Logs the message at the app level and keeps it in `errors`.
    void addError(const String& message);

    Array<std::shared_ptr<Measure>> measures;
    // The reader's messages, in line order.
    Array<String> errors;
    // Lines of the file that the chart could not take.
    LinesOutOfRange outOfRange;
    // The chart file last read or written; empty for a new chart.
    String path;
    // The song's file as found by loadSong; empty means the embedded silent
    // "none" sound. The `Sound` made from it, at songVolume, is the
    // editor's (app/editor/SongLoading.hpp): the chart links no engine.
    String songPath;
    ScoreHeader header;
    double bpm = 120.0;
    // Seconds.
    double offset = 0.0;
    double songOffset = 0.0;
    // Factors.
    double songVolume = 1.0;
    double seVolume = 1.0;
    // Set by Score(path) when the file could not be opened.
    bool openFailed = false;
};

} // namespace sorv
