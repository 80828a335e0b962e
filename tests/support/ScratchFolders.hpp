#pragma once
// Gives the test process folders of its own: before the first test, a fresh
// root is made and XDG_DATA_HOME, XDG_RUNTIME_DIR, TMPDIR and HOME point
// into it (so the engine's data folder, temporary folder and the trash are
// private to the run); the root goes when the run ends.

#include "engine/core/String.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace sorv::test {

class ScratchEnvironment final : public ::testing::Environment
{
public:
    static std::filesystem::path& Root()
    {
        static std::filesystem::path root;
        return root;
    }

    void SetUp() override
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "sorv-tests-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Root() = pattern;
        for (const char* sub : {"data", "run", "tmp", "home"})
        {
            fs::create_directories(Root() / sub);
        }
        fs::permissions(Root() / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_DATA_HOME", (Root() / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (Root() / "run").c_str(), 1);
        ::setenv("TMPDIR", (Root() / "tmp").c_str(), 1);
        ::setenv("HOME", (Root() / "home").c_str(), 1);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(Root(), ignored);
    }
};

inline ::testing::Environment* const g_scratchEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

// A new, empty folder for one test, inside the scratch root.
inline std::filesystem::path NewScratchFolder()
{
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "folder";
    for (char& c : name)
    {
        c = (c == '/') ? '_' : c;
    }
    const std::filesystem::path folder =
        ScratchEnvironment::Root() / "cases" / (name + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The engine's text for a path of the scratch folders.
inline String PathText(const std::filesystem::path& path)
{
    return FromUTF8(path.string());
}

} // namespace sorv::test
