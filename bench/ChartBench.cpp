// Reading and writing a full chart (999 measures, about 30,000 notes): the
// load against reading the same file's lines with TextReader alone (as two
// benchmarks, and by turns in one: LoadPerLines), against making the
// chart's shared note objects alone (AllocateNotesOnly), and both halves of
// the pure core (lines in memory) on their own.
#include "app/chart/ChartArena.hpp"
#include "app/chart/ChartReader.hpp"
#include "app/chart/ChartWriter.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Score.hpp"
#include "bench/BusyChart.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/TextReader.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

struct ChartFile
{
    sorv::String path;
    sorv::Score score;
    std::size_t notes = 0;
};

const ChartFile& TheChartFile()
{
    static const ChartFile file = []
    {
        static bench::DiscardingLogger logger;
        sorv::detail::SetActiveLogger(&logger);
        ChartFile result;
        result.score = bench::BusyChart();
        for (const auto& measure : result.score.measures)
        {
            result.notes += measure->notes.size();
        }
        // In a folder of its own, beside its song, as a chart usually is.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sorv-chart-bench";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "song.ogg").put('\0');
        result.path = sorv::FromUTF8((folder / "chart.txt").string());
        sorv::Score copy = result.score;
        if (!copy.save(result.path))
        {
            throw std::runtime_error("the benchmark's chart file could not be written");
        }
        return result;
    }();
    return file;
}

void LoadChart(benchmark::State& state)
{
    const ChartFile& file = TheChartFile();
    for (auto _ : state)
    {
        auto score = std::make_unique<sorv::Score>(file.path);
        benchmark::DoNotOptimize(score->measures.data());
        // Freeing the chart is no part of loading it.
        state.PauseTiming();
        score.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = static_cast<double>(file.notes);
}
BENCHMARK(LoadChart)->Unit(benchmark::kMillisecond);

// What any load must do at least: read the file's lines with TextReader.
void ReadLines(const sorv::String& path)
{
    sorv::TextReader reader(path);
    sorv::String line;
    std::size_t count = 0;
    while (reader.readLine(line))
    {
        ++count;
    }
    benchmark::DoNotOptimize(count);
}

void ReadLinesOnly(benchmark::State& state)
{
    const ChartFile& file = TheChartFile();
    for (auto _ : state)
    {
        ReadLines(file.path);
    }
}
BENCHMARK(ReadLinesOnly)->Unit(benchmark::kMillisecond);

// The load and the lines alone by turns within each iteration, so that both
// meet the machine in the same state; "load_per_lines" is the ratio of their
// summed times, which the machine's other work moves far less than either.
void LoadPerLines(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const ChartFile& file = TheChartFile();
    Clock::duration load{};
    Clock::duration lines{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto score = std::make_unique<sorv::Score>(file.path);
        benchmark::DoNotOptimize(score->measures.data());
        const Clock::time_point loaded = Clock::now();
        ReadLines(file.path);
        lines += Clock::now() - loaded;
        load += loaded - start;
        state.PauseTiming();
        score.reset();
        state.ResumeTiming();
    }
    state.counters["load_per_lines"] = std::chrono::duration<double>(load) / std::chrono::duration<double>(lines);
}
BENCHMARK(LoadPerLines)->Unit(benchmark::kMillisecond);

// The floor under any load: making the chart's note objects and nothing else,
// in the reader's arena, and as each its own allocation for comparison.
template <bool InArena> void AllocateNotesOnly(benchmark::State& state)
{
    const ChartFile& file = TheChartFile();
    for (auto _ : state)
    {
        auto measures = std::make_unique<sorv::Array<sorv::Array<std::shared_ptr<sorv::Note>>>>(999);
        const std::size_t perMeasure = file.notes / measures->size();
        {
            sorv::ChartArena arena;
            for (auto& notes : *measures)
            {
                notes.reserve(perMeasure);
                for (std::size_t i = 0; i < perMeasure; ++i)
                {
                    notes.push_back(InArena ? arena.make<sorv::PlayableNote>(0.5, 2, 2, 0, 2)
                                            : std::make_shared<sorv::PlayableNote>(0.5, 2, 2, 0, 2));
                }
            }
        }
        benchmark::DoNotOptimize(measures->data());
        state.PauseTiming();
        measures.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AllocateNotesOnly<true>)->Name("AllocateNotesOnly")->Unit(benchmark::kMillisecond);
BENCHMARK(AllocateNotesOnly<false>)->Name("AllocateNotesOnly/make_shared")->Unit(benchmark::kMillisecond);

void SaveChart(benchmark::State& state)
{
    const ChartFile& file = TheChartFile();
    sorv::Score score = file.score;
    const sorv::String path = file.path + u".saved";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(score.save(path));
    }
}
BENCHMARK(SaveChart)->Unit(benchmark::kMillisecond);

void ReadLinesInMemory(benchmark::State& state)
{
    const sorv::Array<sorv::String> lines = sorv::WriteChartLines(TheChartFile().score);
    for (auto _ : state)
    {
        auto score = std::make_unique<sorv::Score>();
        sorv::ChartReader reader(*score, [](const sorv::String&) { return sorv::String(); });
        for (const sorv::String& line : lines)
        {
            reader.readLine(line);
        }
        reader.finish();
        benchmark::DoNotOptimize(score->measures.data());
        state.PauseTiming();
        score.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(ReadLinesInMemory)->Unit(benchmark::kMillisecond);

void WriteLinesInMemory(benchmark::State& state)
{
    const sorv::Score& score = TheChartFile().score;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sorv::WriteChartLines(score));
    }
}
BENCHMARK(WriteLinesInMemory)->Unit(benchmark::kMillisecond);

} // namespace
