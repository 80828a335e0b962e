// Process start to the first presented frame, and the peak resident memory
// of a one-frame run, of the engine beside the least program that shows a
// frame with the same libraries (anchor/MinimalFrame.c), the two started by
// turns within each iteration. Each child prints the monotonic clock once
// its first frame is presented; the time counted runs from just before the
// child is started to that moment. Peak memory is the child's maxrss. Needs
// a display (xvfb-run). The engine runs in the temporary folder, where its
// log page goes.
//
// Release build, llvmpipe under Xvfb, medians of 5 runs of 10 turns:
// - before, load 16: engine 113.0 MB beside the minimal program's 74.9 MB
//   (1.51x). /proc/<pid>/smaps put about 29 MB of the 38 MB over it in the
//   pages of shared libraries that only the engine maps and relocates at
//   start, used or not (FFmpeg and what it needs, GTK 3, OpenCV, GLib), and
//   3 MB in the 2D batch's first buffer pair, which llvmpipe fills with
//   zeros when it is made. Start to first frame was 2.06x (469 ms beside
//   227 ms at load 2.7), 0.1 s of it SDL's audio being shut down again,
//   with no sound device, while its device watch thread slept.
// - since FFmpeg, GTK, OpenCV and GIO are reached through modules of our
//   own opened on first use (186 libraries mapped at start became 73), the
//   sound session stays up with the null sink, and dynamic GL buffers take
//   their memory on first use, load 0.5: 83.8 MB beside 74.4 MB (1.126x),
//   338 ms beside 271 ms (1.26x).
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

namespace
{

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run
{
    bool ok = false;
    double seconds = 0;    // start to the first presented frame
    double peakBytes = 0;  // maxrss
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

void EngineStartBesideMinimalProgram(benchmark::State& state)
{
    double engineSeconds = 0;
    double anchorSeconds = 0;
    double enginePeak = 0;
    double anchorPeak = 0;
    for (auto _ : state)
    {
        const Run anchor = RunChild(ANCHOR_PROGRAM);
        const Run engine = RunChild(ENGINE_PROGRAM);
        if (!anchor.ok || !engine.ok)
        {
            state.SkipWithError("a program did not show its frame (no display?)");
            return;
        }
        anchorSeconds += anchor.seconds;
        engineSeconds += engine.seconds;
        anchorPeak = std::max(anchorPeak, anchor.peakBytes);
        enginePeak = std::max(enginePeak, engine.peakBytes);
        state.SetIterationTime(anchor.seconds + engine.seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1000;
    state.counters["anchor_ms"] = anchorSeconds / n * 1000;
    state.counters["time_ratio"] = engineSeconds / anchorSeconds;
    state.counters["engine_peak_MB"] = enginePeak / 1e6;
    state.counters["anchor_peak_MB"] = anchorPeak / 1e6;
    state.counters["peak_ratio"] = enginePeak / anchorPeak;
}
BENCHMARK(EngineStartBesideMinimalProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
