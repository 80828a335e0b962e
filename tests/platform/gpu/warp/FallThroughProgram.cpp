// The program the fall-through case starts: the engine with the program's
// components (message boxes answered at once, so that a failed start ends),
// whose Main draws a green square at (8, 8)-(24, 24) on the first presented
// frame and prints the colours read back inside and outside it as
// "inside r g b a outside r g b a"; then starts a program that prints the
// CPU renderer's variables as it finds them ("child NAME=value ...").
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/startup/EngineMain.hpp"
#include "platform/dialogs/ScriptedDialogs.hpp"
#include "platform/system/Process.hpp"

#include <cstdio>

namespace {

using E = sorv::SorvantEngine;

void PrintColour(const char* where, const sorv::Color& c)
{
    std::printf("%s %d %d %d %d ", where, c.r, c.g, c.b, c.a);
}

} // namespace

int main()
{
    static sorv::platform::dialogs::ScriptedDialogs boxes;
    sorv::ComponentBackends backends = sorv::DesktopBackends();
    backends.dialogs = []() -> sorv::platform::dialogs::DialogBackend& { return boxes; };
    return sorv::RunEngine(sorv::DefaultComponents(backends),
                           []
                           {
                               // The first frame shows the window and presents nothing.
                               sorv::System::Update();
                               E::GetRenderer2D()->drawRect({8, 8, 24, 24}, sorv::Color(0, 255, 0, 255));
                               E::GetGraphics()->getSwapChain().requestScreenshot(sorv::String());
                               sorv::System::Update();
                               const sorv::Image& frame = E::GetGraphics()->getSwapChain().getCapturedImage();
                               if (frame.width() < 32 || frame.height() < 32)
                               {
                                   std::printf("no frame read back\n");
                                   return;
                               }
                               PrintColour("inside", frame[16][16]);
                               PrintColour("outside", frame[28][28]);
                               std::printf("\n");
                               std::fflush(stdout);
                               const char* printer =
                                   "echo child"
                                   " LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE-unset}"
                                   " GALLIUM_DRIVER=${GALLIUM_DRIVER-unset}"
                                   " MESA_LOADER_DRIVER_OVERRIDE=${MESA_LOADER_DRIVER_OVERRIDE-unset}";
                               if (!sorv::platform::SpawnDetached("/bin/sh", {"-c", printer}, "").started)
                               {
                                   std::printf("no child\n");
                               }
                           });
}
