#pragma once
// A constant buffer whose members GLSL's std140 cannot place is read as
// rows of four floats (SPIRV-Cross's flattened blocks), which takes float
// members only. Its 32-bit integer members (int, uint, and bool, which HLSL
// stores as a uint) are retyped here as floats of the same shape, and each
// load of one is followed by a bit cast back to its type, so that the
// bytes read are the buffer's own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorv::platform::gpu::translator {

// Retypes the members of the block behind the uniform variable; why not
// when it cannot (an integer member inside a nested structure, a type not
// of 32 bits, an integer read other than as a scalar or vector).
std::optional<std::string> RetypeIntegerMembersAsFloats(std::vector<std::uint32_t>& words, std::uint32_t variable);

} // namespace sorv::platform::gpu::translator
