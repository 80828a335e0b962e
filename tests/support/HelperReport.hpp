#pragma once
// Waits for the report of the process tests' helper program, which writes
// "end" as its last line and then closes the file. The helper is detached,
// no child of ours to wait for, so the wait is for the file being closed in
// its folder (inotify), with no clock: a helper that never finishes is left
// to the test runner's timeout, and a loaded machine only waits longer.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace sorv::test {

// The complete report; empty when the folder cannot be watched.
inline std::string WaitForHelperReport(const std::filesystem::path& file)
{
    const auto completeReport = [&]
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string report = text.str();
        const bool complete = report.size() >= 4 && report.compare(report.size() - 4, 4, "end\n") == 0;
        return complete ? report : std::string();
    };
    const int notifier = inotify_init1(IN_CLOEXEC);
    if (notifier < 0)
    {
        return {};
    }
    // Watching before the first look, so no closing is missed between them.
    std::string report;
    if (inotify_add_watch(notifier, file.parent_path().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) >= 0)
    {
        alignas(inotify_event) char events[4096];
        while ((report = completeReport()).empty() && read(notifier, events, sizeof events) > 0)
        {
        }
    }
    close(notifier);
    return report;
}

} // namespace sorv::test
