#pragma once
// Mesa's CPU renderer (llvmpipe) chosen for the whole process: the stand-in
// of the WARP device. The GL library reads its choice from the environment
// once, when a window first loads it, so the choice is made before the
// window, while no other thread reads the environment; later it changes
// nothing. A process whose hardware device failed therefore reaches the CPU
// renderer by starting again with the choice made (RestartOnSoftwareRenderer).

#include <string>

namespace sorv::platform::gpu {

// Sets LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe (whatever driver the
// environment named, MESA_LOADER_DRIVER_OVERRIDE taken out) and the GLX
// vendor "mesa" when Mesa's GLX library (libGLX_mesa.so.0) opens; false,
// with nothing set, when it does not (a WARP device then finds no CPU
// renderer). The user's environment is kept first: the choice is for this
// process only, not for the programs it starts.
bool PreferSoftwareRenderer();

// Whether PreferSoftwareRenderer has set the choice in this process.
bool SoftwareRendererChosen();

// Whether this process is the new start that RestartOnSoftwareRenderer
// made. The mark is taken out of the environment at the first call (made
// where PreferSoftwareRenderer would be), so that the programs this one
// starts do not inherit it; later calls give the same answer.
bool StartedAgainForSoftwareRenderer();

// Starts this program again (ProgramRestart) in `workingDirectory` with the
// mark StartedAgainForSoftwareRenderer reads. Returns only when it could
// not, with the reason: no Mesa GLX, or the new start failed.
std::string RestartOnSoftwareRenderer(const std::string& workingDirectory);

} // namespace sorv::platform::gpu
