// Process start to the first presented frame, and the peak resident memory
// (maxrss) up to then, of the engine (a Main of empty frames) and of the
// editor (its own Main up to its first presented frame: chart and both
// panels), each against the least program that shows a frame with the same
// libraries (anchor/MinimalFrame.c), the two started by turns within each
// iteration. Each child prints the monotonic clock once its first frame is
// presented and ends; the time runs from just before the child starts.
// Needs a display; the programs run in the temporary folder, where their
// log pages go.
#include "bench/ByTurnsTally.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run
{
    bool ok = false;
    double seconds = 0;   // start to the first presented frame
    double peakBytes = 0; // maxrss
};

Run RunChild(const char* program)
{
    int out[2];
    if (pipe(out) != 0)
    {
        return {};
    }
    const std::string folder = std::filesystem::temp_directory_path().string();
    const long long start = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::freopen("/dev/null", "w", stderr);
        if (chdir(folder.c_str()) == 0)
        {
            execl(program, program, static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(out[1]);
    if (child < 0)
    {
        close(out[0]);
        return {};
    }
    char text[64] = {};
    std::size_t length = 0;
    for (ssize_t n; length + 1 < sizeof text && (n = read(out[0], text + length, sizeof text - 1 - length)) > 0;)
    {
        length += static_cast<std::size_t>(n);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || length == 0)
    {
        return {};
    }
    const long long presented = std::atoll(text);
    return {true, static_cast<double>(presented - start) / 1e9, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// The anchor and the measured program by turns, the anchor first.
void StartBesideMinimalProgram(benchmark::State& state, const char* measured)
{
    sorv::bench::ByTurnsTally tally;
    double programPeak = 0;
    double anchorPeak = 0;
    for (auto _ : state)
    {
        const Run anchor = RunChild(ANCHOR_PROGRAM);
        const Run program = RunChild(measured);
        if (!anchor.ok || !program.ok)
        {
            state.SkipWithError("a program did not show its frame (no display?)");
            return;
        }
        tally.add(state, program.seconds, anchor.seconds);
        anchorPeak = std::max(anchorPeak, anchor.peakBytes);
        programPeak = std::max(programPeak, program.peakBytes);
    }
    tally.report(state, "program_ms", "anchor_ms");
    state.counters["time_ratio"] = tally.oursOverReference();
    state.counters["program_peak_MB"] = programPeak / 1e6;
    state.counters["anchor_peak_MB"] = anchorPeak / 1e6;
    state.counters["peak_ratio"] = programPeak / anchorPeak;
}

void EngineStartBesideMinimalProgram(benchmark::State& state)
{
    StartBesideMinimalProgram(state, ENGINE_PROGRAM);
}
BENCHMARK(EngineStartBesideMinimalProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void EditorStartBesideMinimalProgram(benchmark::State& state)
{
    StartBesideMinimalProgram(state, EDITOR_PROGRAM);
}
BENCHMARK(EditorStartBesideMinimalProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
