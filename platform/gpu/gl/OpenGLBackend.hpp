#pragma once
// The graphics back end on OpenGL 4.5 core (through libepoxy), with
// contexts made by SDL on the given window. The window must have been
// made for OpenGL (SDL_WINDOW_OPENGL) and must outlive every device.
//
// Adapters: one per renderer the window's GL library reaches, which is the
// X screen's one. A CPU renderer (llvmpipe and its kind) is the software
// device: creating a hardware device without an adapter fails on it, a WARP
// device takes it and nothing else (PreferSoftwareRenderer, before the
// window, makes it the one renderer).

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/NativeWindow.hpp"
#include "platform/gpu/ShaderTranslator.hpp"

#include <memory>

namespace sorv::platform::gpu {

// shaderTranslator: the program that SM4/SM5 bytecode goes through (the
// driver takes only GLSL).
std::shared_ptr<Backend> MakeOpenGLBackend(NativeWindow window,
                                           std::string shaderTranslator = DefaultShaderTranslatorPath());

} // namespace sorv::platform::gpu
