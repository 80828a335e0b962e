/*
 * Turns shader bytecode into code of this layer and remembers how each attempt went. CodeForStage
 * hands anything that is not bytecode straight back and passes the rest to translate, which calls
 * ask only when m_answers has nothing for that stage and those bytes. failureOf reads the same two
 * maps and starts no exchange. The one mutex is held through the exchange too, so a slow
 * translation makes the other callers wait.
 */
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

std::span<const std::uint8_t> DxbcShaders::translate(std::span<const std::uint8_t> bytecode, ShaderStage stage,
                                                     std::string& why)
{
    std::lock_guard lock(m_mutex);
    auto key = std::make_pair(stage, std::string(AsText(bytecode)));
    auto known = m_answers.find(key);
    if (known == m_answers.end())
    {
        ShaderTranslator::Answer answer = ask(bytecode, stage);
        // The first break inserts into m_brokenOnce and returns without touching m_answers; on a
        // second one emplace finds the key already there, so the broken answer falls through and
        // is stored.
        if (answer.broken && m_brokenOnce.emplace(key, answer.text).second)
        {
            why = std::move(answer.text);
            return {};
        }
        // Has to come before the next line, which moves from key.
        m_brokenOnce.erase(key);
        known = m_answers.emplace(std::move(key), std::move(answer)).first;
    }
    if (known->second.code.empty())
    {
        why = known->second.text;
    }
    // Map nodes stay put and no answer is erased here, which keeps the returned view valid.
    return AsBytes(known->second.code);
}

std::string DxbcShaders::failureOf(std::span<const std::uint8_t> bytecode, ShaderStage stage)
{
    if (!IsDxbc(bytecode))
    {
        return {};
    }
    std::lock_guard lock(m_mutex);
    const auto key = std::make_pair(stage, std::string(AsText(bytecode)));
    if (const auto known = m_answers.find(key); known != m_answers.end())
    {
        return known->second.code.empty() ? known->second.text : std::string();
    }
    const auto broken = m_brokenOnce.find(key);
    return broken == m_brokenOnce.end() ? std::string() : broken->second;
}

std::span<const std::uint8_t> CodeForStage(DxbcShaders& dxbc, std::span<const std::uint8_t> code, ShaderStage stage,
                                           std::string& why)
{
    if (!IsDxbc(code))
    {
        return code;
    }
    return dxbc.translate(code, stage, why);
}

} // namespace sorv::platform::gpu
