#pragma once
// Mesa's CPU renderer (llvmpipe) chosen for the whole process: the stand-in
// of the WARP device. The GL library reads its choice from the environment
// when a window first loads it, so this runs before the window is made,
// while no other thread reads the environment; later it changes nothing.

namespace sorv::platform::gpu {

// Sets LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe and the GLX vendor
// "mesa" when Mesa's GLX library (libGLX_mesa.so.0) opens; false, with
// nothing set, when it does not (a WARP device then finds no CPU renderer).
bool PreferSoftwareRenderer();

} // namespace sorv::platform::gpu
