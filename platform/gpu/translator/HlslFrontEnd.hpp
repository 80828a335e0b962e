#pragma once
// HLSL to SPIR-V through glslang: Vulkan 1.0 rules, HLSL I/O mapping, the
// registers shifted as SpirvModule.hpp says.

#include "platform/gpu/ShaderTranslatorProtocol.hpp"
#include "platform/gpu/translator/SpirvModule.hpp"

#include <string_view>

namespace sorv::platform::gpu::translator {

SpirvModule CompileHlslToSpirv(const TranslatorRequest& request, std::string_view source);

} // namespace sorv::platform::gpu::translator
