#pragma once
// Waits for the report of the process tests' helper program, which writes
// "end" as its last line. The bound only keeps a lost helper from holding
// the run; a loaded machine stays well inside it.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace sorv::test {

// The complete report; empty when none came within two minutes.
inline std::string WaitForHelperReport(const std::filesystem::path& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline)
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
    return {};
}

} // namespace sorv::test
