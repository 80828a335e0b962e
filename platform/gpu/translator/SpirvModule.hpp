#pragma once
// SPIR-V from either front end (HLSL through glslang, SM4/SM5 bytecode
// through vkd3d-shader), with what the back end needs to know of it. The
// registers are kept apart by binding shifts (b from 0, t from 128, s from
// 256) so that each class can be told back from the binding.

#include "platform/gpu/ShaderCode.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorv::platform::gpu::translator {

inline constexpr std::uint32_t TextureBindingShift = 128;
inline constexpr std::uint32_t SamplerBindingShift = 256;

struct SpirvModule
{
    // Empty on failure, with the library's text in text.
    std::vector<std::uint32_t> words;
    std::string text;
    // Constant buffers whose members carry packoffset: their offsets are
    // the source's own.
    std::set<std::string> explicitlyPacked;
    // Bytecode: the vertex inputs from the input signature, which the
    // SPIR-V does not name.
    std::optional<std::vector<ShaderReflection::Input>> signatureInputs;
    // Bytecode: the varyings' locations are registers, with gaps where
    // system values sit; they are renumbered by rank among the registers of
    // the signature's varyings (TEXCOORD0 at v1 and COLOR0 at v2 become 0
    // and 1, as HLSL's are), so a shader that declares only COLOR0 still
    // reads it at 1.
    bool varyingsByRegister = false;
    std::set<std::uint32_t> signatureVaryings;
};

} // namespace sorv::platform::gpu::translator
