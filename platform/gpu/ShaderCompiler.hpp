#pragma once
// The shader compiler of this layer: GLSL source of ours (the reflection
// lines of ShaderCode.hpp, then GLSL 4.50) checked by the device's driver.
// What it makes is the source in the shader container, the compiled code
// that the creation functions take; compiling checks that they will.

#include "platform/gpu/Device.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace sorv::platform::gpu {

struct CompiledShader
{
    // The shader container; empty when the source did not compile.
    std::string code;
    // Why it did not: the driver's text, or what was wrong before it.
    std::string errors;
};

// Compiles the source for the stage on the device, which must be current
// on the calling thread. A UTF-8 byte-order mark before the source is
// dropped: the driver would take it as text.
CompiledShader CompileShaderFromSource(Device& device, std::span<const std::uint8_t> source, ShaderStage stage);

} // namespace sorv::platform::gpu
