#pragma once
// Shader files: compiled code, recognised by its magic (our container
// "SVSH" or SM4/SM5 bytecode "DXBC"), or HLSL source that the shader
// compiler turns into the container.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"

namespace sorv {

// Strict, most optimised, warnings as errors.
inline constexpr uint32 DefaultShaderCompileFlags = 0x48800;

// The compiled code of a shader file: the file itself when it is compiled,
// else what the compiler makes of it. Not opened when the file has fewer
// than four bytes or does not compile.
ByteArray ReadShaderFile(const FilePath& path, bool pixel);

// Compiles the source file with the entry point "VS" or "PS"; false
// (logged) when it cannot be compiled.
[[nodiscard]] bool CompileShaderSource(const FilePath& path, ByteArray& output, bool pixel, uint32 flags);

} // namespace sorv
