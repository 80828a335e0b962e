#pragma once
// Why a resource cannot be bound, in the same words for HLSL and bytecode:
// each text starts with the resource's name.

#include <cstdint>
#include <string>

namespace sorv::platform::gpu::translator {

// kind: 'b', 't' or 's'; limit: the number of slots of the class.
std::string RegisterOutOfRange(const std::string& name, char kind, std::uint32_t index, std::uint32_t limit);
std::string SpaceNotZero(const std::string& name, std::uint32_t space);
std::string UnbindableKind(const std::string& name);

} // namespace sorv::platform::gpu::translator
