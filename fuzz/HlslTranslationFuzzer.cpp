// HLSL source through the shader translator of this build, for each stage,
// every answer held to TranslatorAnswerCheck. A crash of the translator
// fails one request and is no failure here: the next request starts it
// again.
#include "fuzz/TranslatorAnswerCheck.hpp"

using namespace sorv::platform::gpu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::TranslatorAnswerCheck answers;
    static ShaderTranslator translator(DefaultShaderTranslatorPath());
    for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Pixel})
    {
        TranslatorRequest request;
        request.stage = stage;
        request.entryPoint = stage == ShaderStage::Vertex ? "VS" : "PS";
        request.flags = 0x48800;
        request.path = "fuzz.hlsl";
        answers.check(translator.translate(request, {data, size}), stage);
    }
    answers.endInput();
    return 0;
}
