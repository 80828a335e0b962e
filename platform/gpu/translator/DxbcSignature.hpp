#pragma once
// The varyings of an SM4/SM5 container's signature chunk: its elements
// that are no system value (SV_Position and the like), with the register
// and components each sits in, which is what the stages written apart
// agree on. Input signatures are "ISGN" or
// "ISG1", output ones "OSGN", "OSG5" or "OSG1".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform::gpu::translator {

enum class SignatureSide
{
    Inputs,
    Outputs,
};

struct SignatureVarying
{
    // Empty when the chunk holds no name that GLSL could spell.
    std::string semantic;
    std::uint32_t semanticIndex = 0;
    std::uint32_t reg = 0;
    // The components, x in bit 0.
    std::uint32_t mask = 0;
};

// Nothing when the container has no such chunk or it does not fit.
std::optional<std::vector<SignatureVarying>> SignatureVaryings(std::string_view container, SignatureSide side);

} // namespace sorv::platform::gpu::translator
