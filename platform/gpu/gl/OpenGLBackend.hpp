#pragma once
// The graphics back end on OpenGL 4.5 core (through libepoxy), with
// contexts made by SDL on the given window. The window must have been
// made for OpenGL (SDL_WINDOW_OPENGL) and must outlive every device.
//
// Adapters: one per renderer the window's GL library reaches. A CPU
// renderer (llvmpipe and its kind) is the software device: creating a
// hardware device without an adapter fails on it, a WARP device takes it.
// On a machine whose only renderer is a GPU, WARP takes that renderer.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/NativeWindow.hpp"

#include <memory>

namespace sorv::platform::gpu {

std::shared_ptr<Backend> MakeOpenGLBackend(NativeWindow window);

} // namespace sorv::platform::gpu
