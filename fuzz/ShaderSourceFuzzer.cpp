// A shader source file as CompileShader reads it, reflection lines and
// all, compiled for each stage on the recording device, which checks what
// the layer checks before the driver would. What compiles is the source in
// its container, and the device makes a shader of that stage from it.
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/gpu/ShaderCompiler.hpp"

#include <cstdlib>

namespace {

using namespace sorv::platform::gpu;

constexpr FeatureLevel Levels[] = {FeatureLevel::Level_11_0};
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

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
    std::string_view source = AsText({data, size});
    if (source.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    {
        source.remove_prefix(ByteOrderMark.size());
    }
    for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Pixel})
    {
        const CompiledShader compiled = CompileShaderFromSource(*device, {data, size}, stage);
        if (compiled.code.empty())
        {
            if (compiled.errors.empty())
            {
                std::abort();
            }
            continue;
        }
        if (!IsShaderContainer(AsBytes(compiled.code)) || ShaderCodeOf(AsBytes(compiled.code)) != source ||
            !Makes(*device, compiled.code, stage))
        {
            std::abort();
        }
    }
    // The recorder would keep every call of the run.
    backend.recorder().clear();
    return 0;
}
