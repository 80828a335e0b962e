#include "engine/startup/ComponentBackends.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/devices/FreenectKinectV1Runtime.hpp"
#include "platform/devices/SDLDevices.hpp"
#include "platform/fonts/FontBackend.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/gl/SoftwareRenderer.hpp"
#include "platform/gtk/DesktopClipboard.hpp"
#include "platform/gtk/DesktopDialogs.hpp"
#include "platform/system/Paths.hpp"
#include "platform/window/NativeWindow.hpp"
#include "platform/window/SDLWindowBackend.hpp"

namespace sorv {

namespace {

// UI thread, at the input component's start.
InputDevices SDLInputDevices()
{
    platform::devices::SDLDevices sdl = platform::devices::CreateSDLDevices();
    InputDevices devices;
    devices.penTablet = platform::devices::CreatePenTabletRuntime();
    devices.joysticks = std::move(sdl.joysticks);
    devices.controllers = std::move(sdl.controllers);
    devices.refreshOnUIThread = std::move(sdl.refreshOnUIThread);
    return devices;
}

// At the graphics component's start, after the window's. A new start for
// the CPU renderer runs where this one started (startDirectory), before the
// working-directory rule moved it.
GraphicsPlatform OpenGLOnEngineWindow(const std::string& startDirectory)
{
    namespace gpu = platform::gpu;
    platform::window::NativeWindow* window = SorvantEngine::GetWindow()->getHWND();
    const gpu::NativeWindow native{window ? window->backend().nativeHandle() : nullptr};
    GraphicsPlatform graphics{gpu::MakeOpenGLBackend(native), native};
    graphics.softwareRestart.hardwareFailedBefore = gpu::StartedAgainForSoftwareRenderer();
    if (!gpu::SoftwareRendererChosen())
    {
        graphics.softwareRestart.restart = [startDirectory] { return gpu::RestartOnSoftwareRenderer(startDirectory); };
    }
    return graphics;
}

// libfreenect's own lines, from its event thread too.
std::unique_ptr<platform::devices::KinectV1Runtime> FreenectRuntime()
{
    return platform::devices::CreateFreenectKinectV1Runtime(
        [](const std::string& line) { Logger::Write(LogLevel::Debug, u"libfreenect: " + FromUTF8(line)); });
}

} // namespace

ComponentBackends DesktopBackends()
{
    ComponentBackends backends;
    backends.window = platform::window::CreateSDLWindowBackend;
    backends.inputDevices = SDLInputDevices;
    backends.clipboard = platform::window::CreateDesktopClipboard;
    backends.graphics = [startDirectory = platform::CurrentDirectory()]
    { return OpenGLOnEngineWindow(startDirectory); };
    backends.dialogs = platform::dialogs::DesktopDialogs;
    backends.fonts = [] { return platform::fonts::MakeFreeTypeBackend(); };
    backends.kinectV1 = FreenectRuntime;
    // Without Mesa's GLX the WARP device finds no CPU renderer and says so.
    backends.preferSoftwareRenderer = [] { platform::gpu::PreferSoftwareRenderer(); };
    backends.startedAgainForSoftwareRenderer = platform::gpu::StartedAgainForSoftwareRenderer;
    return backends;
}

} // namespace sorv
