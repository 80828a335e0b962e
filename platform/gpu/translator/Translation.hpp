#pragma once
// What the translator does with one request: the shader container of the
// stage, or the library's text saying why not.

#include "platform/gpu/ShaderTranslatorProtocol.hpp"

#include <string>
#include <string_view>

namespace sorv::platform::gpu::translator {

struct Translation
{
    // The shader container; empty on failure.
    std::string code;
    std::string text;
};

// HLSL source, its #include "..." read from the folder of request.path.
Translation TranslateHlsl(const TranslatorRequest& request, std::string_view source);
// SM4/SM5 bytecode, the container "DXBC" whole.
Translation TranslateDxbc(const TranslatorRequest& request, std::string_view bytecode);

} // namespace sorv::platform::gpu::translator
