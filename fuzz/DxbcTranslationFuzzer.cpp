// SM4/SM5 bytecode through the shader translator of this build, for each
// stage. The input becomes a container the library reads past its checks:
// the magic "DXBC" and the checksum of the rest are set as the fixtures'
// writer sets them. Every answer is either a failure with the library's
// text or the shader container of that stage, which the recording device
// makes a shader of. A crash of the translator fails one request and is no
// failure here: the next request starts it again.
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/gpu/ShaderTranslator.hpp"
#include "tests/support/Sm4Bytecode.hpp"

#include <chrono>
#include <cstdlib>

namespace {

using namespace sorv::platform::gpu;

constexpr FeatureLevel Levels[] = {FeatureLevel::Level_11_0};

bool Makes(Device& device, const std::string& code, ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? bool(device.createVertexShader(AsBytes(code)).object)
                                        : bool(device.createPixelShader(AsBytes(code)).object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static RecordingBackend backend;
    static const std::shared_ptr<Device> device = backend.createDevice(nullptr, DriverType::Hardware, 0, Levels).object;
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
        const ShaderTranslator::Answer answer = translator.translate(request, AsBytes(bytecode));
        if (answer.code.empty())
        {
            if (answer.text.empty())
            {
                std::abort();
            }
            continue;
        }
        const std::optional<ShaderReflection> reflection = ParseShaderReflection(ShaderCodeOf(AsBytes(answer.code)));
        if (!IsShaderContainer(AsBytes(answer.code)) || !reflection || reflection->stage != stage ||
            !Makes(*device, answer.code, stage))
        {
            std::abort();
        }
    }
    // The recorder would keep every call of the run.
    backend.recorder().clear();
    return 0;
}
