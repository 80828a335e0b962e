#include "platform/gpu/gl/SoftwareRenderer.hpp"

#include "platform/system/DynamicLibrary.hpp"
#include "platform/system/ProgramRestart.hpp"
#include "platform/system/UserEnvironment.hpp"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace sorv::platform::gpu {

namespace {

constexpr const char* StartedAgainMark = "SORV_STARTED_AGAIN_FOR_CPU_RENDERER";

std::atomic<bool> s_chosen{false};

bool MesaGLXPresent()
{
    // Only asked whether it is there: the GL dispatcher opens it itself.
    return DynamicLibrary("libGLX_mesa.so.0").isOpen();
}

} // namespace

bool PreferSoftwareRenderer()
{
    if (!MesaGLXPresent())
    {
        return false;
    }
    // The start's mark is gone before the user's environment is kept.
    StartedAgainForSoftwareRenderer();
    RememberUserEnvironment();
    // A driver named for Mesa's loader would stand in for llvmpipe.
    unsetenv("MESA_LOADER_DRIVER_OVERRIDE");
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("__GLX_VENDOR_LIBRARY_NAME", "mesa", 1);
    s_chosen = true;
    return true;
}

bool SoftwareRendererChosen()
{
    return s_chosen;
}

bool StartedAgainForSoftwareRenderer()
{
    static const bool startedAgain = []
    {
        const char* mark = std::getenv(StartedAgainMark);
        const bool marked = mark != nullptr && std::string_view(mark) == "1";
        unsetenv(StartedAgainMark);
        return marked;
    }();
    return startedAgain;
}

std::string RestartOnSoftwareRenderer(const std::string& workingDirectory)
{
    if (!MesaGLXPresent())
    {
        return "libGLX_mesa.so.0 cannot be opened";
    }
    return RestartThisProgram(workingDirectory, {std::string(StartedAgainMark) + "=1"});
}

} // namespace sorv::platform::gpu
