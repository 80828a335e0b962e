// The least the 3D renderers' batches copy beside the least the plain
// OpenGL reference copies, with no renderer, driver or per-call work: what
// bounds engine_over_gl from below in bench_render3d.
// - the reference: the frame's ready data, one copy into its buffer;
// - the batches: the same data written into the frame's arrays as it is
//   drawn, then copied segment by segment into the GPU rings at the flush,
//   with the batches' own sizes (instances: 64-byte matrices and 16-byte
//   colours, rings of 65,536; lines: 16-byte vertices and 4-byte indices,
//   segments and rings of 16,384 vertices and 131,072 indices).
// Both by turns in one loop, in the calling thread's CPU time.
#include "bench/ByTurnsTally.hpp"
#include "bench/ThreadClock.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using sorv::bench::ThreadSeconds;

// One per-element stream of a batch: the frame's array and the ring it is
// copied into.
struct Stream
{
    std::size_t elementSize;
    std::size_t ringElements;
    std::vector<std::byte> frame;
    std::vector<std::byte> ring;
    std::size_t writePosition = 0;

    Stream(std::size_t size, std::size_t ringSize, std::size_t elements)
        : elementSize(size), ringElements(ringSize), frame(size * elements), ring(size * ringSize)
    {
    }

    // One segment behind the last, or from the ring's start where it does
    // not fit.
    void copySegment(std::size_t first, std::size_t count)
    {
        if (writePosition + count > ringElements)
        {
            writePosition = 0;
        }
        std::memcpy(ring.data() + writePosition * elementSize, frame.data() + first * elementSize, count * elementSize);
        writePosition += count;
    }
};

// elements a frame, split into segments of segment elements; the reference
// copies referenceSize bytes of each, the streams their own sizes.
void CopiesBesideOneCopy(benchmark::State& state, std::size_t elements, std::size_t segment, std::size_t referenceSize,
                         std::vector<Stream> streams)
{
    std::size_t interleaved = 0;
    for (const Stream& stream : streams)
    {
        interleaved += stream.elementSize;
    }
    const std::vector<std::byte> source(elements * std::max(interleaved, referenceSize), std::byte{1});
    std::vector<std::byte> reference(elements * referenceSize);
    sorv::bench::ByTurnsTally tally;
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        std::memcpy(reference.data(), source.data(), reference.size());
        benchmark::DoNotOptimize(reference.data());
        const double referenceNow = ThreadSeconds() - start;

        start = ThreadSeconds();
        std::size_t offset = 0;
        for (Stream& stream : streams)
        {
            // What the draws write, one stream after the other.
            std::memcpy(stream.frame.data(), source.data() + offset, stream.frame.size());
            offset += stream.frame.size();
        }
        for (std::size_t first = 0; first < elements; first += segment)
        {
            const std::size_t count = std::min(segment, elements - first);
            for (Stream& stream : streams)
            {
                stream.copySegment(first, count);
            }
        }
        for (Stream& stream : streams)
        {
            benchmark::DoNotOptimize(stream.ring.data());
        }
        tally.add(state, ThreadSeconds() - start, referenceNow);
    }
    tally.report(state, "batches_ms", "one_copy_ms");
    state.counters["batches_over_one_copy"] = tally.oursOverReference();
}

// 10,000 instances, as DeferredInstancesBesideGL draws.
void InstanceCopiesBesideOneCopy(benchmark::State& state)
{
    CopiesBesideOneCopy(state, 10000, 65536, 80, {Stream(64, 65536, 10000), Stream(16, 65536, 10000)});
}
BENCHMARK(InstanceCopiesBesideOneCopy)->Unit(benchmark::kMillisecond)->UseManualTime();

// 100,000 lines, as ForwardLinesBesideGL draws: two vertices and two
// indices each. A segment ends at 16,384 vertices, long before its indices
// fill one; the reference copies the vertices only.
void LineCopiesBesideOneCopy(benchmark::State& state)
{
    std::vector<Stream> streams{Stream(16, 16384, 200000), Stream(4, 131072, 200000)};
    CopiesBesideOneCopy(state, 200000, 16384, 16, std::move(streams));
}
BENCHMARK(LineCopiesBesideOneCopy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
