#pragma once
// Where the varyings between the stages (vertex outputs, pixel inputs) sit
// in the GLSL: one location per register of the signature Direct3D's
// compiler would write, less system values, and a first component within
// it. Bytecode gives its registers; HLSL source is packed here as that
// compiler packs it, so that stages of any origin meet at the same places.

#include <cstdint>
#include <span>
#include <vector>

namespace sorv::platform::gpu::translator {

struct VaryingPlace
{
    std::uint32_t location = 0;
    std::uint32_t component = 0;

    bool operator==(const VaryingPlace&) const = default;
};

struct DeclaredVarying
{
    // 1 to 4.
    std::uint32_t components = 4;
    // More than 1 for arrays and matrices: one register per row.
    std::uint32_t registers = 1;
    // Varyings that interpolate differently never share a register.
    std::uint32_t interpolation = 0;
};

// In declaration order: each varying goes after the one before it in that
// one's register when its components fit and both interpolate alike, else
// at the start of the next register; arrays and matrices take registers
// of their own.
std::vector<VaryingPlace> PackLikeTheCompiler(std::span<const DeclaredVarying> declared);

} // namespace sorv::platform::gpu::translator
