/*
 * Compiles bytecode to SPIR-V and hands the module to the GLSL emitter; a module without words
 * ends the translation with the module's own text.
 */
#include "platform/gpu/translator/DxbcFrontEnd.hpp"
#include "platform/gpu/translator/GlslBackEnd.hpp"
#include "platform/gpu/translator/Translation.hpp"

namespace sorv::platform::gpu::translator {

Translation TranslateDxbc(const TranslatorRequest& request, std::string_view bytecode)
{
    const SpirvModule module = CompileDxbcToSpirv(request, bytecode);
    if (module.words.empty())
    {
        return {{}, module.text};
    }
    return EmitShaderCode(module, request.stage);
}

} // namespace sorv::platform::gpu::translator
