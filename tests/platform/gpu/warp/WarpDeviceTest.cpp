// The CPU renderer asked for before the window loads GL becomes the WARP
// device, whatever Mesa driver the environment named; without the ask the
// environment's driver is the one: softpipe, which has no OpenGL 4.5 core
// context to give, so no device is made. Each case runs in a child that has
// loaded no GL yet (the choice holds only then), with GALLIUM_DRIVER set
// to softpipe.
#include "platform/gpu/Backend.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/gl/SoftwareRenderer.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sorv::platform::gpu {
namespace {

// Child: the WARP device's renderer name, or a line saying what failed.
std::string WarpRendererName(bool preferSoftware)
{
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    if (preferSoftware && !PreferSoftwareRenderer())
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

// Runs WarpRendererName in a child and returns its answer.
std::string InChild(bool preferSoftware)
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
        const std::string answer = WarpRendererName(preferSoftware);
        const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        _exit(written == ssize_t(answer.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    {
        answer.append(buffer, std::size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        return "child failed: " + answer;
    }
    return answer;
}

TEST(WarpDeviceTest, TheAskBeforeTheWindowMakesLlvmpipeTheDevice)
{
    const std::string name = InChild(true);
    EXPECT_EQ(name.rfind("llvmpipe", 0), 0u) << name;
}

TEST(WarpDeviceTest, WithoutTheAskTheEnvironmentsDriverRuns)
{
    EXPECT_EQ(InChild(false), "no WARP device");
}

} // namespace
} // namespace sorv::platform::gpu
