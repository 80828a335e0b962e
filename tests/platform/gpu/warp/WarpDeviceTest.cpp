// The CPU renderer asked for before the window loads GL becomes the WARP
// device, whatever Mesa driver the environment named; and a start on a
// driver that has no OpenGL 4.5 core context to give (softpipe stands in
// for such a GPU driver) or that fails to load (zink, an X error) goes on
// to the WARP device, on llvmpipe, and draws, and the programs it starts
// get the environment it was given.
// Each case runs in a child that has loaded no GL yet (the choice holds
// only then), with GALLIUM_DRIVER set to softpipe.
#include "platform/gpu/Backend.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/gl/SoftwareRenderer.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace sorv::platform::gpu {
namespace {

// Child: the WARP device's renderer name, or a line saying what failed.
std::string WarpRendererName()
{
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    if (!PreferSoftwareRenderer())
    {
        return "no Mesa GLX";
    }
    testing::TestWindow window(16, 16);
    if (!window.ok())
    {
        return "no window: " + window.error();
    }
    std::shared_ptr<Backend> backend = MakeOpenGLBackend(window.native());
    const FeatureLevel levels[] = {FeatureLevel::Level_11_0};
    Created<Device> device = backend->createDevice(nullptr, DriverType::Warp, 0, levels);
    if (!device)
    {
        return "no WARP device";
    }
    Created<Adapter> adapter = device.object->adapter();
    if (!adapter)
    {
        return "no adapter";
    }
    const AdapterDesc desc = adapter.object->desc();
    const bool software = (desc.flags & AdapterFlag::Software) != 0 && desc.dedicatedVideoMemory == 0;
    return desc.description + (software ? "" : " (not software)");
}

// Reads a descriptor to its end and closes it.
std::string ReadToEnd(int descriptor)
{
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;)
    {
        text.append(buffer, std::size_t(got));
    }
    close(descriptor);
    return text;
}

// Runs WarpRendererName in a child and returns its answer.
std::string InChild()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const std::string answer = WarpRendererName();
        const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        _exit(written == ssize_t(answer.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    const std::string answer = ReadToEnd(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return "child failed: " + answer;
    }
    return answer;
}

TEST(WarpDeviceTest, TheAskBeforeTheWindowMakesLlvmpipeTheDevice)
{
    const std::string name = InChild();
    EXPECT_EQ(name.rfind("llvmpipe", 0), 0u) << name;
}

struct ProgramRun
{
    int exitStatus = -1;
    std::string output;
    std::string log;
    // Every log line goes to standard error as well, both starts' lines.
    std::string errors;
};

// The fall-through program with default settings (no settings file) in a
// folder of its own, with the driver's variable given and none of the CPU
// renderer's; its leak check is off, as the GL driver's modules are closed
// before it runs.
ProgramRun RunFallThroughProgram(const std::string& driverVariable)
{
    const std::filesystem::path folder = sorv::test::NewScratchFolder();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string_view text(*entry);
        const bool renderers = text.starts_with("GALLIUM_DRIVER=") || text.starts_with("LIBGL_ALWAYS_SOFTWARE=") ||
                               text.starts_with("MESA_LOADER_DRIVER_OVERRIDE=") ||
                               text.starts_with("__GLX_VENDOR_LIBRARY_NAME=");
        if (!text.starts_with("ASAN_OPTIONS=") && !renderers)
        {
            environment.emplace_back(text);
        }
    }
    const char* options = std::getenv("ASAN_OPTIONS");
    environment.push_back("ASAN_OPTIONS=" + std::string(options ? options : "") + ":detect_leaks=0");
    environment.push_back(driverVariable);
    std::vector<char*> envp;
    for (std::string& entry : environment)
    {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(FALL_THROUGH_PROGRAM), nullptr};

    ProgramRun run;
    int out[2];
    if (pipe(out) != 0)
    {
        return run;
    }
    const std::filesystem::path errors = folder / "errors.txt";
    const pid_t child = fork();
    if (child == 0)
    {
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (dup2(out[1], STDOUT_FILENO) < 0 || errorFile < 0 || dup2(errorFile, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0)
        {
            _exit(126);
        }
        close(out[0]);
        close(out[1]);
        execve(FALL_THROUGH_PROGRAM, argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    run.output = ReadToEnd(out[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    {
        run.exitStatus = WEXITSTATUS(status);
    }
    const std::string program = std::filesystem::path(FALL_THROUGH_PROGRAM).filename().string();
    run.log = sorv::test::ReadFileBytes(folder / (program + "_log.html"));
    run.errors = sorv::test::ReadFileBytes(errors);
    return run;
}

TEST(WarpDeviceTest, AStartWhoseHardwareDeviceFailsGoesOnToWarpOnLlvmpipeAndDrawsAndItsChildrenGetOurEnvironment)
{
    struct Case
    {
        // softpipe has no OpenGL 4.5 core context to give; zink does not
        // load here, and GLX answers with an X error.
        const char* driverVariable;
        const char* childLine;
    };
    const Case cases[] = {
        {"GALLIUM_DRIVER=softpipe",
         "child LIBGL_ALWAYS_SOFTWARE=unset GALLIUM_DRIVER=softpipe MESA_LOADER_DRIVER_OVERRIDE=unset\n"},
        {"MESA_LOADER_DRIVER_OVERRIDE=zink",
         "child LIBGL_ALWAYS_SOFTWARE=unset GALLIUM_DRIVER=unset MESA_LOADER_DRIVER_OVERRIDE=zink\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.driverVariable);
        const ProgramRun run = RunFallThroughProgram(c.driverVariable);
        ASSERT_EQ(run.exitStatus, 0) << run.output << run.errors;
        // Outside the square: the engine's background colour. The program
        // it started last sees the variables as they were given to us.
        EXPECT_EQ(run.output, std::string("inside 0 255 0 255 outside 11 22 33 255 \n") + c.childLine) << run.errors;
        // The first start gave up on the driver it loaded; the new one,
        // whose page the log is, says why it runs on the CPU renderer and
        // on which.
        EXPECT_THAT(run.errors, ::testing::HasSubstr("CPU レンダラーで WARP デバイスを作成するため、起動し直します。"));
        EXPECT_THAT(run.log, ::testing::HasSubstr("CPU レンダラーで起動し直しました。"));
        EXPECT_THAT(run.log, ::testing::HasSubstr("Direct3D 11 driver type: WARP (feature level: 11_0)"));
        EXPECT_THAT(run.log, ::testing::HasSubstr("] llvmpipe"));
        EXPECT_THAT(run.log, ::testing::Not(::testing::HasSubstr("Direct3D 11 driver type: Hardware")));
    }
}

} // namespace
} // namespace sorv::platform::gpu
