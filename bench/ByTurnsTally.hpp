#pragma once
// The figures of a benchmark that times our side and a reference by turns:
// each iteration's seconds of both, summed over the run and reported as
// milliseconds an iteration, with the iteration's time their sum.

#include <benchmark/benchmark.h>

namespace sorv::bench {

class ByTurnsTally
{
public:
    void add(benchmark::State& state, double ours, double reference)
    {
        m_ours += ours;
        m_reference += reference;
        state.SetIterationTime(ours + reference);
    }

    // Each side's milliseconds an iteration, under the names given.
    void report(benchmark::State& state, const char* oursName, const char* referenceName) const
    {
        const double iterations = static_cast<double>(state.iterations());
        state.counters[oursName] = m_ours / iterations * 1000;
        state.counters[referenceName] = m_reference / iterations * 1000;
    }

    double oursOverReference() const { return m_ours / m_reference; }
    double referenceOverOurs() const { return m_reference / m_ours; }

private:
    double m_ours = 0;
    double m_reference = 0;
};

} // namespace sorv::bench
