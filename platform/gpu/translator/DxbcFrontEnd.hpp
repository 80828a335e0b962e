#pragma once
// SM4/SM5 bytecode to SPIR-V through vkd3d-shader: the descriptors scanned
// and bound in the shifted ranges of SpirvModule.hpp (registers the layer
// has no slot for, other spaces than 0 and UAVs fail by name), the vertex
// inputs from the input signature, whose registers are the locations.

#include "platform/gpu/ShaderTranslatorProtocol.hpp"
#include "platform/gpu/translator/SpirvModule.hpp"

#include <string_view>

namespace sorv::platform::gpu::translator {

SpirvModule CompileDxbcToSpirv(const TranslatorRequest& request, std::string_view bytecode);

} // namespace sorv::platform::gpu::translator
