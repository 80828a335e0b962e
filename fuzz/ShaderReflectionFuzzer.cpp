// Shader code read from a file, bare or in its container: its reflection
// table, refused exactly when a fault is named, and the same table written
// out, packed and read back.
#include "platform/gpu/ShaderCode.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sorv::platform::gpu;
    const auto reflection = ParseShaderReflection(ShaderCodeOf({data, size}));
    if (reflection.has_value() == !ShaderReflectionFault(ShaderCodeOf({data, size})).empty())
    {
        std::abort();
    }
    for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Pixel})
    {
        static_cast<void>(ShaderCodeFault({data, size}, stage));
    }
    if (!reflection)
    {
        return 0;
    }
    const std::string container = PackShaderContainer(MakeShaderCode(*reflection, ""));
    const auto again = ParseShaderReflection(ShaderCodeOf(AsBytes(container)));
    if (!again || again->stage != reflection->stage || again->inputs.size() != reflection->inputs.size() ||
        again->textures.size() != reflection->textures.size() ||
        again->constantBuffers.size() != reflection->constantBuffers.size() ||
        again->colorOutputs != reflection->colorOutputs)
    {
        std::abort();
    }
    return 0;
}
