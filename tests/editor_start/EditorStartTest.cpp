// The editor program as run.sh starts it, on the X display: once its first
// frame is on the screen it has mapped none of the libraries it opens on
// first use and started no shader translator; closing its window ends it
// cleanly. The program holds no symbol of the shader libraries, which only
// the translator program links.
#include "platform/window/testing/FirstPictureWatch.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorv::platform::window::testing::FirstPictureWatch;

// What a process of the editor must not map at its first frame: the media
// module and the shader libraries, which only the translator links.
constexpr const char* LoadedOnFirstUse[] = {"libsorv_media", "spirv-cross", "vkd3d", "glslang", "spirv-tools"};

// The same names in symbols: glslang's namespace, SPIRV-Cross's C API,
// vkd3d-shader's calls.
constexpr const char* ShaderLibrarySymbols[] = {"glslang::", "spvc_", "vkd3d_"};

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The pids whose parent is pid, read from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        {
            continue;
        }
        // pid (comm) state ppid ...: the name may hold spaces and brackets.
        const std::string stat = sorv::test::ReadFileBytes(entry.path() / "stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
        {
            continue;
        }
        std::istringstream rest(stat.substr(end + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid)
        {
            children.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return children;
}

std::string ProgramOf(pid_t pid)
{
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename().string();
}

// The symbols nm reads from the program, demangled.
std::string SymbolsOf(const char* program)
{
    std::string symbols;
    FILE* nm = ::popen(("nm -C " + std::string(program) + " 2>&1").c_str(), "r");
    if (nm == nullptr)
    {
        return symbols;
    }
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, nm)) > 0;)
    {
        symbols.append(buffer, n);
    }
    EXPECT_EQ(::pclose(nm), 0) << symbols.substr(0, 500);
    return symbols;
}

class EditorStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No settings daemon runs under the virtual display.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        m_folder = sorv::test::NewScratchFolder();
    }

    void TearDown() override
    {
        // A program that did not end is ended; none is left behind.
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_end >= 0)
        {
            ::close(m_end);
        }
    }

    // The editor in its own folder, its output to a file there.
    void start()
    {
        const std::string output = (m_folder / "output.txt").string();
        // The GL driver's modules are closed before the leak check, so the
        // suppressions cannot name what they keep; the editor's own leaks
        // are checked in process by the end-to-end suite.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            if (!std::string_view(*entry).starts_with("ASAN_OPTIONS="))
            {
                environment.emplace_back(*entry);
            }
        }
        const char* options = std::getenv("ASAN_OPTIONS");
        environment.push_back("ASAN_OPTIONS=" + std::string(options ? options : "") + ":detect_leaks=0");
        std::vector<char*> envp;
        for (std::string& entry : environment)
        {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        char* const argv[] = {const_cast<char*>(EDITOR_PROGRAM), nullptr};
        m_pid = ::fork();
        if (m_pid == 0)
        {
            const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0 || ::dup2(file, STDERR_FILENO) < 0 ||
                ::chdir(m_folder.c_str()) != 0)
            {
                ::_exit(126);
            }
            ::execve(EDITOR_PROGRAM, argv, envp.data());
            ::_exit(127);
        }
        ASSERT_GT(m_pid, 0);
        m_end = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
        ASSERT_GE(m_end, 0);
    }

    // The program's exit status once it ends, reaped.
    int reaped()
    {
        pollfd ended{m_end, POLLIN, 0};
        // A bound for a program that hangs, not a measure.
        if (::poll(&ended, 1, 90000) != 1)
        {
            return -1;
        }
        int status = 0;
        const pid_t pid = ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        return pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output() const { return sorv::test::ReadFileBytes(m_folder / "output.txt"); }

    fs::path m_folder;
    pid_t m_pid = 0;
    int m_end = -1;
};

TEST_F(EditorStart, TheFirstFrameMapsNoLibraryOfFirstUseAndStartsNoTranslatorAndClosingEndsTheProgram)
{
    FirstPictureWatch watch;
    ASSERT_TRUE(watch.connected()) << "no X display with the Damage extension";
    start();
    const std::optional<std::uint64_t> window = watch.untilFirstPicture(m_pid, m_end, std::chrono::seconds(90));
    ASSERT_TRUE(window) << "the editor showed no frame:\n" << output();

    const std::string maps = Lowered(sorv::test::ReadFileBytes("/proc/" + std::to_string(m_pid) + "/maps"));
    // The reading sees the libraries the editor does link.
    ASSERT_THAT(maps, ::testing::HasSubstr("libsdl2"));
    for (const char* library : LoadedOnFirstUse)
    {
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
    }
    for (const pid_t child : ChildrenOf(m_pid))
    {
        EXPECT_NE(ProgramOf(child), fs::path(TRANSLATOR_PROGRAM).filename().string()) << "child " << child;
    }

    watch.askToClose(*window);
    EXPECT_EQ(reaped(), 0) << output();
}

TEST(EditorProgram, HoldsNoSymbolOfTheShaderLibrariesWhichTheTranslatorHolds)
{
    const std::string editor = SymbolsOf(EDITOR_PROGRAM);
    const std::string translator = SymbolsOf(TRANSLATOR_PROGRAM);
    // The editor's own symbols are read: its entry and its Main.
    ASSERT_THAT(editor, ::testing::HasSubstr("fumenta::Main"));
    for (const char* symbol : ShaderLibrarySymbols)
    {
        EXPECT_EQ(editor.find(symbol), std::string::npos) << symbol;
    }
    // The same reading finds them where they are.
    EXPECT_THAT(translator, ::testing::HasSubstr("glslang::"));
    EXPECT_THAT(translator, ::testing::HasSubstr("spvc_"));
}

} // namespace
