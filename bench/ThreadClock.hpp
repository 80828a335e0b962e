#pragma once
// The CPU time of the calling thread, in seconds: what the benchmarks that
// submit GPU work without waiting for it report, so that the driver's own
// threads and the machine's other load do not count.

#include <ctime>

namespace sorv::bench {

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace sorv::bench
