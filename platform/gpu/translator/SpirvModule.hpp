#pragma once
// SPIR-V from either front end (HLSL through glslang, SM4/SM5 bytecode
// through vkd3d-shader), with what the back end needs to know of it. The
// registers are kept apart by binding shifts (b from 0, t from 128, s from
// 256) so that each class can be told back from the binding.

#include "platform/gpu/ShaderCode.hpp"
#include "platform/gpu/translator/DxbcSignature.hpp"
#include "platform/gpu/translator/VaryingPacking.hpp"

#include <cstdint>
#include <map>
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
    // Bytecode: the signature's varyings between the stages (vertex
    // outputs, pixel inputs). The SPIR-V holds one variable per register,
    // two float2 packed in one as one vec4; the GLSL declares one varying
    // per element instead, at the rank of its register among the
    // signature's and its first component (TEXCOORD0 at v1.xy, TEXCOORD1
    // at v1.zw and COLOR0 at v2 become 0, 0 component 2, and 1), as HLSL
    // source's are packed, so stages of any origin meet.
    std::optional<std::vector<SignatureVarying>> signatureVaryings;
    // HLSL source: the place of each varying by the location glslang gave
    // it, packed over every one the source declares (VaryingPacking.hpp).
    std::map<std::uint32_t, VaryingPlace> packedVaryings;
};

} // namespace sorv::platform::gpu::translator
