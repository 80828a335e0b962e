/*
 * Keeps a chart's measures and the numbers derived from its header. An index in the measure array
 * is the measure's number, so the array grows by appending. Lengths carry forward from one rhythm
 * to the next, so updateMeasureLengths has to run after a rhythm changes and before
 * Measure::updateTicks reads the lengths.
 */
#include "app/chart/Score.hpp"

#include "app/chart/DecimalText.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

namespace sorv {

String OutOfRangeLinesText(const LinesOutOfRange& lines)
{
    return FormatWith(u"[Error] {}行目: 小節番号が0から998の範囲にないため、この行を含む{}行を読み込めません。",
                      lines.firstLine, lines.count);
}

Score::Score()
{
    measures.reserve(NewChartMeasures);
    for (int32 i = 0; i < NewChartMeasures; ++i)
    {
        measures.push_back(std::make_shared<Measure>());
    }
}

bool Score::ensureMeasure(int32 index)
{
    if (index < 0 || index >= MaxMeasures)
    {
        return false;
    }
    // Fills the whole gap up to the index; the new measures have length 1.0 until
    // updateMeasureLengths runs again.
    while (measures.size() <= static_cast<std::size_t>(index))
    {
        measures.push_back(std::make_shared<Measure>());
    }
    return true;
}

void Score::updateMeasureLengths()
{
    double length = 1.0;
    for (const std::shared_ptr<Measure>& measure : measures)
    {
        if (measure->rhythm)
        {
            // Without the casts, integer division would make 3/4 a length of 0 instead of 0.75.
            length =
                static_cast<double>(measure->rhythm->numerator) / static_cast<double>(measure->rhythm->denominator);
        }
        measure->length = length;
    }
}

void Score::loadSong(const ChartFileFinder& findFile)
{
    songPath = findFile(header.song);
}

void Score::parseHeaderValues()
{
    bpm = header.bpm.isEmpty() ? 120.0 : ParseDecimal(header.bpm);
    // Whole milliseconds to seconds: "1500" gives 1.5. The volumes below are percentages: "80"
    // gives 0.8.
    offset = header.offset.isEmpty() ? 0.0 : ParseInt(header.offset) / 1000.0;
    songOffset = header.songOffset.isEmpty() ? 0.0 : ParseInt(header.songOffset) / 1000.0;
    songVolume = header.songVolume.isEmpty() ? 1.0 : ParseInt(header.songVolume) / 100.0;
    seVolume = header.seVolume.isEmpty() ? 1.0 : ParseInt(header.seVolume) / 100.0;
}

void Score::addError(const String& message)
{
    Logger::Write(LogLevel::App, message);
    errors.push_back(message);
}

} // namespace sorv
