// Reading a Score from its file and saving it to one.
#include "app/chart/ChartFolder.hpp"
#include "app/chart/ChartReader.hpp"
#include "app/chart/ChartWriter.hpp"
#include "app/chart/Score.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/TextReader.hpp"
#include "engine/core/TextWriter.hpp"

namespace sorv {

namespace {

constexpr const char16_t* ReadingStarted = u"譜面の読み込みを開始します。";
constexpr const char16_t* ReadingFinished = u"譜面を読み込みました。";
constexpr const char16_t* CannotOpen = u"[Error] 譜面ファイルを開けません。[{}]";
constexpr const char16_t* SaveFailed =
    u"[Error] 譜面を保存できませんでした。元のファイルはそのまま残っています。[{}] {}";

} // namespace

// The reader makes the measures of a new chart itself, with the others.
Score::Score(const String& chartPath)
{
    Logger::Write(LogLevel::App, ReadingStarted);
    TextReader text(chartPath);
    if (!text.isOpened())
    {
        // Below MaxMeasures, so the measures are made.
        static_assert(NewChartMeasures <= MaxMeasures);
        static_cast<void>(ensureMeasure(NewChartMeasures - 1));
        // An unreadable file is no empty chart: a save of this one must not
        // go to its path.
        openFailed = true;
        addError(FormatWith(CannotOpen, chartPath));
        return;
    }
    path = chartPath;
    ChartReader reader(*this, ChartFolderFinder(path));
    String line;
    while (text.readLine(line))
    {
        reader.readLine(line);
    }
    reader.finish();
    Logger::Write(LogLevel::App, ReadingFinished);
}

SaveResult Score::save(const String& target)
{
    SaveResult result;
    const Array<String> lines = WriteChartLines(*this, result.leftOut);
    // Replace: the old file stays until the new one is complete. A writer
    // that did not open ignores the lines and fails the close.
    TextWriter writer(target, OpenMode::Replace, TextEncoding::UTF8, true);
    for (const String& line : lines)
    {
        writer.writeln(line);
    }
    if (!writer.close())
    {
        result.failure = writer.failureReason();
        Logger::Write(LogLevel::Fail, FormatWith(SaveFailed, target, result.failure));
        return result;
    }
    path = target;
    result.written = true;
    return result;
}

void Score::loadSong()
{
    loadSong(ChartFolderFinder(path));
}

} // namespace sorv
