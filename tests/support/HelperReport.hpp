#pragma once
// The report that print_args_helper writes, read once it is whole. A
// detached helper is no child of ours to wait for, so the wait is for its
// last line, with no clock of its own: a helper that never finishes is left
// to the test runner's timeout, and a slow machine only waits longer.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace sorv::test {

inline std::string WaitForHelperReport(const std::filesystem::path& file)
{
    for (;;)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string report = text.str();
        if (report.size() >= 4 && report.compare(report.size() - 4, 4, "end\n") == 0)
        {
            return report;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace sorv::test
