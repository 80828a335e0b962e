#pragma once
// The varyings of an SM4/SM5 container's signature chunk: the registers of
// its elements that are no system value (SV_Position and the like), which
// is what the stages written apart agree on. Input signatures are "ISGN" or
// "ISG1", output ones "OSGN", "OSG5" or "OSG1".

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace sorv::platform::gpu::translator {

enum class SignatureSide
{
    Inputs,
    Outputs,
};

// Nothing when the container has no such chunk or it does not fit.
std::optional<std::set<std::uint32_t>> VaryingRegisters(std::string_view container, SignatureSide side);

} // namespace sorv::platform::gpu::translator
