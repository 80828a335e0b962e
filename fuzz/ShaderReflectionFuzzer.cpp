// Shader code read from a file: its reflection table, and the same table
// written out and read back.
#include "platform/gpu/ShaderCode.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sorv::platform::gpu;
    const auto reflection = ParseShaderReflection(AsText({data, size}));
    if (!reflection)
    {
        return 0;
    }
    const auto again = ParseShaderReflection(MakeShaderCode(*reflection, ""));
    if (!again || again->stage != reflection->stage || again->inputs.size() != reflection->inputs.size() ||
        again->textures.size() != reflection->textures.size() ||
        again->constantBuffers.size() != reflection->constantBuffers.size() ||
        again->colorOutputs != reflection->colorOutputs)
    {
        std::abort();
    }
    return 0;
}
