#pragma once
// HLSL to SPIR-V through glslang: Vulkan 1.0 rules, HLSL I/O mapping, the
// registers kept apart by binding shifts (b from 0, t from 128, s from 256)
// so that each class can be told back from the binding.

#include "platform/gpu/ShaderTranslatorProtocol.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform::gpu::translator {

inline constexpr std::uint32_t TextureBindingShift = 128;
inline constexpr std::uint32_t SamplerBindingShift = 256;

struct SpirvModule
{
    // Empty on failure, with glslang's log in text.
    std::vector<std::uint32_t> words;
    std::string text;
    // Constant buffers whose members carry packoffset: their offsets are
    // the source's own.
    std::set<std::string> explicitlyPacked;
};

SpirvModule CompileHlslToSpirv(const TranslatorRequest& request, std::string_view source);

} // namespace sorv::platform::gpu::translator
