#pragma once
// Runs a test inside a folder of its own and returns to the previous
// working directory afterwards.

#include <filesystem>

namespace sorv::test {

class WorkingDirectoryScope
{
public:
    explicit WorkingDirectoryScope(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectoryScope()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
    WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace sorv::test
