#pragma once
// What the translator harnesses hold every answer to: a failure with the
// library's text, or the shader container of the stage asked for, which the
// recording device makes a shader of. Anything else aborts.
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/gpu/ShaderTranslator.hpp"

#include <cstdlib>
#include <memory>
#include <string>

namespace sorv::fuzz {

class TranslatorAnswerCheck
{
public:
    void check(const platform::gpu::ShaderTranslator::Answer& answer, platform::gpu::ShaderStage stage)
    {
        using namespace platform::gpu;
        if (answer.code.empty())
        {
            if (answer.text.empty())
            {
                std::abort();
            }
            return;
        }
        const std::optional<ShaderReflection> reflection = ParseShaderReflection(ShaderCodeOf(AsBytes(answer.code)));
        if (!IsShaderContainer(AsBytes(answer.code)) || !reflection || reflection->stage != stage ||
            !makes(answer.code, stage))
        {
            std::abort();
        }
    }

    // The recorder would keep every call of the run.
    void endInput() { m_backend.recorder().clear(); }

private:
    bool makes(const std::string& code, platform::gpu::ShaderStage stage)
    {
        using namespace platform::gpu;
        return stage == ShaderStage::Vertex ? bool(m_device->createVertexShader(AsBytes(code)).object)
                                            : bool(m_device->createPixelShader(AsBytes(code)).object);
    }

    static constexpr platform::gpu::FeatureLevel Levels[] = {platform::gpu::FeatureLevel::Level_11_0};
    platform::gpu::RecordingBackend m_backend;
    std::shared_ptr<platform::gpu::Device> m_device =
        m_backend.createDevice(nullptr, platform::gpu::DriverType::Hardware, 0, Levels).object;
};

} // namespace sorv::fuzz
