/*
 * Translates HLSL in two steps, to SPIR-V and from there to shader code; if the first yields no
 * words, its text is returned as the message.
 */
#include "platform/gpu/translator/GlslBackEnd.hpp"
#include "platform/gpu/translator/HlslFrontEnd.hpp"
#include "platform/gpu/translator/Translation.hpp"

namespace sorv::platform::gpu::translator {

Translation TranslateHlsl(const TranslatorRequest& request, std::string_view source)
{
    const SpirvModule module = CompileHlslToSpirv(request, source);
    if (module.words.empty())
    {
        return {{}, module.text};
    }
    return EmitShaderCode(module, request.stage);
}

} // namespace sorv::platform::gpu::translator
