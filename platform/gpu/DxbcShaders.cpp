#include "platform/gpu/DxbcShaders.hpp"

namespace sorv::platform::gpu {

DxbcShaders::DxbcShaders(std::string translatorPath) : m_translator(std::move(translatorPath))
{
}

ShaderTranslator::Answer DxbcShaders::ask(std::span<const std::uint8_t> bytecode, ShaderStage stage)
{
    std::string error;
    const std::optional<TranslatorGreeting> greeting = m_translator.greeting(error);
    if (!greeting)
    {
        return {{}, error, true};
    }
    if (!greeting->offersDxbc())
    {
        return {{}, std::string(TranslatorName) + " offers no dxbc", false};
    }
    TranslatorRequest request;
    request.kind = TranslatorRequest::Kind::Dxbc;
    request.stage = stage;
    return m_translator.translate(request, bytecode);
}

const ShaderTranslator::Answer& DxbcShaders::translate(std::span<const std::uint8_t> bytecode, ShaderStage stage)
{
    std::lock_guard lock(m_mutex);
    auto key = std::make_pair(stage, std::string(AsText(bytecode)));
    const auto known = m_answers.find(key);
    if (known != m_answers.end())
    {
        return known->second;
    }
    return m_answers.emplace(std::move(key), ask(bytecode, stage)).first->second;
}

std::span<const std::uint8_t> CodeForStage(DxbcShaders& dxbc, std::span<const std::uint8_t> code, ShaderStage stage,
                                           std::string& why)
{
    if (!IsDxbc(code))
    {
        return code;
    }
    const ShaderTranslator::Answer& answer = dxbc.translate(code, stage);
    if (answer.code.empty())
    {
        why = answer.text;
    }
    return AsBytes(answer.code);
}

} // namespace sorv::platform::gpu
