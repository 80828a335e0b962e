// SM4/SM5 bytecode through the shader translator of this build, for each
// stage. The input becomes a container the library reads past its checks:
// the magic "DXBC" and the checksum of the rest are set as the fixtures'
// writer sets them, and every answer is held to TranslatorAnswerCheck. A
// crash of the translator fails one request and is no failure here: the
// next request starts it again.
#include "fuzz/TranslatorAnswerCheck.hpp"
#include "tests/support/Sm4Bytecode.hpp"

#include <chrono>
#include <string>

using namespace sorv::platform::gpu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::TranslatorAnswerCheck answers;
    // Some inputs make the library loop: five seconds a request, so that
    // one input's two requests fail within the fuzzer's own limit of 30.
    static ShaderTranslator translator(DefaultShaderTranslatorPath(),
                                       ShaderTranslator::WaitAtMost(std::chrono::seconds(5)));
    std::string bytecode(reinterpret_cast<const char*>(data), size);
    if (bytecode.size() < 20)
    {
        return 0;
    }
    bytecode.replace(0, DxbcMagic.size(), DxbcMagic);
    sorv::test::sm4::SetContainerChecksum(bytecode);
    for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Pixel})
    {
        TranslatorRequest request;
        request.kind = TranslatorRequest::Kind::Dxbc;
        request.stage = stage;
        answers.check(translator.translate(request, AsBytes(bytecode)), stage);
    }
    answers.endInput();
    return 0;
}
